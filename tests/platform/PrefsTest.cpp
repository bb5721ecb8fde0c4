/*
 * Runs the two preference stores and the file functions beneath them against a real folder made
 * for each test. Setters write to disk at once, so opening a second store on the same folder
 * stands for a restart. The sealed store keeps its values in settings.dat, the generation before
 * in settings.dat.previous, and its key in settings.key. Many tests damage or block one of these
 * files between two stores, then check which values survive, what the player is told and which
 * files remain.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/FilePrefs.h"

namespace cr {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    fs::path dir = fs::temp_directory_path() /
                   ("caseroll-prefs-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Log log;
    void SetUp() override {
        // A run that ended before TearDown may have left a folder of the same name; its files
        // would pass for saved settings.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.SetEchoLevel(Log::Level::Error);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // literal list.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PrefsTest, KeepsEachTypeAcrossRestartsAndReadsMissingOrMistypedKeysAsDefaults) {
    {
        // The block ends this store before the next one opens, so the values read below can only
        // come from the files.
        SealedPrefs prefs(dir, log);
        prefs.SetInt("id", 7);
        prefs.SetFloat("Coins", 117.5f);
        prefs.SetString("Language", "RU");
        prefs.SetBool("Rememble", true);
        prefs.SetString("Mail", "");
    }
    SealedPrefs prefs(dir, log);
    EXPECT_EQ(prefs.GetInt("id"), 7);
    EXPECT_EQ(prefs.GetFloat("Coins"), 117.5f);
    EXPECT_EQ(prefs.GetString("Language"), "RU");
    EXPECT_TRUE(prefs.GetBool("Rememble"));
    EXPECT_TRUE(prefs.HasKey("Mail")) << "a stored empty text is told from a missing key";
    EXPECT_FALSE(prefs.HasKey("Password"));
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_FALSE(prefs.GetBool("missing"));
    EXPECT_EQ(prefs.GetInt("Coins"), 0) << "a float key read as int gives the default";
    prefs.DeleteKey("id");
    // A third store reads the files while the second is still open, so the deletion must have been
    // written by DeleteKey itself and not on closing.
    EXPECT_FALSE(SealedPrefs(dir, log).HasKey("id"));
}

TEST_F(PrefsTest, ValuesAreNotReadableAsPlainTextAndTheKeyIsOwnerOnly) {
    SealedPrefs prefs(dir, log);
    prefs.SetFloat("Coins", 123456.f);
    prefs.SetString("Password", "hunter2-secret");
    // Searches the raw bytes for key names as well as values, since a readable name would already
    // tell what is stored.
    auto bytes = ReadWholeFile(dir / "settings.dat");
    ASSERT_TRUE(bytes);
    for (const char* plain : {"Coins", "123456", "hunter2-secret", "Password"})
        EXPECT_EQ(bytes->find(plain), std::string::npos) << plain;
    struct stat st {};
    ASSERT_EQ(::stat((dir / "settings.key").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrefsTest, AnEditedOrDamagedFileIsKeptAsideNeverOverwritten) {
    {
        SealedPrefs prefs(dir, log);
        prefs.SetFloat("Coins", 42.f);
    }
    auto original = ReadWholeFile(dir / "settings.dat");
    std::string tampered = *original;
    // XOR with a non-zero value is certain to change the byte, and the file keeps its length, so
    // only a check of the contents can notice.
    tampered[tampered.size() - 3] ^= 0x5A;
    ASSERT_TRUE(WriteFileAtomic(dir / "settings.dat", tampered).empty());

    SealedPrefs prefs(dir, log);
    // The store was written only once, so there is no earlier generation to fall back to and the
    // key is simply missing.
    EXPECT_FALSE(prefs.HasKey("Coins"));
    EXPECT_TRUE(log.Contains("settings.dat cannot be read"));
    // This write is the risky moment: it needs the name settings.dat, so the damaged bytes must
    // have been moved aside rather than replaced.
    prefs.SetFloat("Coins", 5.f);
    bool keptAside = false;
    for (auto& f : Files())
        if (f.string().starts_with("settings.dat.damaged-")) {
            keptAside = true;
            EXPECT_EQ(*ReadWholeFile(dir / f), tampered)
                << "the damaged bytes are kept as they were";
        }
    EXPECT_TRUE(keptAside);
}

TEST_F(PrefsTest, PlainPrefsRejectMalformedEntriesAndKeepTheFile) {
    // An entry is a pair of type name and value; here a text stands where the type promises a
    // number.
    ASSERT_TRUE(WriteFileAtomic(dir / "plain-prefs.json", R"({"day": ["int", "three"]})").empty());
    PlainPrefs prefs(dir, log);
    EXPECT_FALSE(prefs.HasKey("day"));
    EXPECT_TRUE(log.Contains("does not match its type"));
    prefs.SetInt("day", 3);
    EXPECT_EQ(PlainPrefs(dir, log).GetInt("day"), 3);
}

// A number its type cannot hold would be read as another value (an int cut short, a float
// grown infinite) and written back as null, which the next start cannot read: the change
// made since would be lost to the previous generation.
TEST_F(PrefsTest, NumbersOutsideTheirTypeAreRefusedAndNoWriteLeavesAnUnreadableFile) {
    // 99999999999 is above the int limit of 2147483647, -2147483649 is one below the lowest int,
    // and 1e300 is far beyond the largest float, about 3.4e38.
    for (const char* entry : {R"({"day": ["int", 99999999999]})", R"({"day": ["float", 1e300]})",
                              R"({"day": ["int", -2147483649]})"}) {
        ASSERT_TRUE(WriteFileAtomic(dir / "plain-prefs.json", entry).empty());
        PlainPrefs prefs(dir, log);
        EXPECT_FALSE(prefs.HasKey("day")) << entry;
        // Refusing an entry must not block the store: a later change is saved, and a new store can
        // read the file.
        prefs.SetInt("after", 1);
        EXPECT_EQ(PlainPrefs(dir, log).GetInt("after"), 1) << entry;
    }
    {
        SealedPrefs prefs(dir, log);
        prefs.SetFloat("Coins", 5);
        prefs.SetFloat("Coins", std::numeric_limits<float>::infinity());
        prefs.SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());
        // An ordinary change after the refused ones writes the whole set again, so a refused value
        // still held in memory would reach the file here.
        prefs.SetInt("id", 2);
    }
    SealedPrefs again(dir, log);
    EXPECT_EQ(again.GetInt("id"), 2);
    EXPECT_EQ(again.GetFloat("Coins"), 5) << "a value that cannot be stored leaves the old one";
    EXPECT_FALSE(again.HasKey("Volume"));
}

TEST_F(PrefsTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles) {
    auto file = dir / "Date.xml";
    // WriteFileAtomic returns the error text, so an empty result means success.
    ASSERT_TRUE(WriteFileAtomic(file, "old contents that are longer").empty());
    ASSERT_TRUE(WriteFileAtomic(file, "new").empty());
    // The new contents are shorter on purpose: writing over the old file in place without cutting
    // it would leave the old tail behind.
    EXPECT_EQ(*ReadWholeFile(file), "new");
    EXPECT_EQ(Files(), (std::vector<fs::path>{"Date.xml"}));
    EXPECT_FALSE(WriteFileAtomic(dir / "no-such-folder" / "x", "y").empty());
}

TEST_F(PrefsTest, AWholeFileReadTellsAMissingFileFromAFailedRead) {
    std::ofstream(dir / "file") << "bytes";
    // A folder exists but cannot be read as a file, which separates Failed from Missing.
    // ReadWholeFile reports it as just an empty result.
    fs::create_directory(dir / "folder");
    EXPECT_EQ(ReadFile(dir / "file").bytes, "bytes");
    EXPECT_EQ(ReadFile(dir / "missing").status, FileRead::Status::Missing);
    FileRead folder = ReadFile(dir / "folder");
    EXPECT_EQ(folder.status, FileRead::Status::Failed);
    EXPECT_NE(folder.error.find("cannot read"), std::string::npos) << folder.error;
    EXPECT_FALSE(ReadWholeFile(dir / "folder"));
}

// A settings file that cannot be read is neither taken for a new install nor overwritten.
TEST_F(PrefsTest, AFailedReadOfTheSettingsFileNeverOverwritesIt) {
    // A folder under the file's name makes the read fail for any user, while permission bits would
    // not stop a test run as root.
    fs::create_directory(dir / "settings.dat");
    {
        SealedPrefs prefs(dir, log);
        prefs.SetFloat("Coins", 5.f);
    }
    // The entry must still be there as it was, neither replaced by a new file nor moved aside.
    EXPECT_TRUE(fs::is_directory(dir / "settings.dat"));
}

// A damaged or lost settings file falls back to the generation before it, and the player is
// told which happened; with neither, the store starts afresh and says so.
TEST_F(PrefsTest, ADamagedSettingsFileFallsBackToItsPreviousGenerationAndSaysSo) {
    {
        SealedPrefs prefs(dir, log);
        prefs.SetFloat("Coins", 5.f);
        // The second write turns the first into the previous generation: 7 is now current and 5 is
        // the copy behind it.
        prefs.SetFloat("Coins", 7.f);
        EXPECT_EQ(prefs.StartProblem(false), "");
    }
    std::ofstream(dir / "settings.dat", std::ios::trunc) << "CRS1 edited by hand";
    {
        SealedPrefs prefs(dir, log);
        // The fallback costs the latest change: the value is 5 again, not 7.
        EXPECT_EQ(prefs.GetFloat("Coins"), 5.f);
        EXPECT_EQ(prefs.StartProblem(false),
                  "The settings file was damaged or lost. Its previous saved copy has been "
                  "restored.");
        // The argument picks the language of the message: false gives English, true Russian.
        EXPECT_NE(prefs.StartProblem(true).find("Восстановлена"), std::string::npos);
    }
    int aside = 0;
    for (auto& name : Files()) aside += name.string().starts_with("settings.dat.damaged-");
    EXPECT_EQ(aside, 1) << "the damaged file is kept";

    // Only the two generations are removed. The damaged copy still lies in the folder, and the
    // store must report the loss instead of passing for a new install.
    fs::remove(dir / "settings.dat");
    fs::remove(dir / "settings.dat.previous");
    SealedPrefs prefs(dir, log);
    EXPECT_FALSE(prefs.HasKey("Coins"));
    EXPECT_NE(prefs.StartProblem(false).find("could not be restored"), std::string::npos);
}

// A data folder the stores cannot look into (a symbolic link to itself) is a read error: the
// store starts, says so, and writes nothing.
TEST_F(PrefsTest, AnUnreadableDataFolderIsToldAndNotThrown) {
    const fs::path loop = dir / "loop";
    // Resolving a link to itself fails with an error other than "not found", so the folder cannot
    // be mistaken for one not yet created.
    fs::create_directory_symlink(loop, loop);
    SealedPrefs prefs(loop, log);
    prefs.SetFloat("Coins", 5.f);
    // The setter does not throw; saved() is how a caller learns that the value did not reach the
    // disk.
    EXPECT_FALSE(prefs.saved());
    EXPECT_NE(prefs.StartProblem(false).find("could not be read"), std::string::npos);
    EXPECT_EQ(Files(), (std::vector<fs::path>{"loop"}));
}

TEST_F(PrefsTest, TemporariesOfInterruptedWritesAreSweptOnlyWhenStale) {
    ASSERT_TRUE(WriteFileAtomic(dir / "Date.xml", "<root />").empty());
    // Sets the modification time back by the given age, because the sweep tells a leftover from a
    // write in progress by that time.
    auto touch = [&](const char* name, std::chrono::minutes age) {
        std::ofstream(dir / name) << "torn";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
    };
    touch(".Date.xml.Ab12Cd", std::chrono::minutes(5));   // left by a crash
    touch(".Date.xml.Zz99Yy", std::chrono::minutes(0));   // a write in flight
    touch(".notes.txt.Ab12Cd", std::chrono::minutes(5));  // not beside a file of ours
    // The result is the number of files removed. A temporary is named with a dot, the name of its
    // target and a random ending; it goes only if that target exists here and the temporary is old
    // enough.
    EXPECT_EQ(RemoveInterruptedWrites(dir), 1);
    EXPECT_EQ(Files(),
              (std::vector<fs::path>{".Date.xml.Zz99Yy", ".notes.txt.Ab12Cd", "Date.xml"}));
}

}  // namespace
}  // namespace cr
