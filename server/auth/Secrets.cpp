/*
 * Makes random credentials, ids, codes and keys, and hashes values into hex for the store and the
 * log. The functions share no state: the keyed hashes take their key as an argument, and
 * KeyFromFile keeps one across restarts. libsodium expects sodium_init to have run before they are
 * used.
 */
#include "auth/Secrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <stdexcept>

namespace cr::hub {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a terminating null, which needs the extra byte and is then
    // dropped.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

std::string Secrets::NewCredential() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The encoded length includes the terminator: 32 bytes make 43 characters in a buffer of 44,
    // and the resize below cuts the null off.
    std::string text(sodium_base64_ENCODED_LEN(sizeof bytes, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, sizeof bytes, variant);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

std::string Secrets::CredentialHash(const std::string& credential) {
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(credential.data()),
                       credential.size(), nullptr, 0);
    return Hex(hash, sizeof hash);
}

std::string Secrets::NewId() {
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

int Secrets::NewConfirmationCode() {
    // The random part is 0 to 899999, evenly spread, so codes run from 100000 to 999999.
    return 100000 + static_cast<int>(randombytes_uniform(900000));
}

std::string Secrets::CodeHash(const std::string& key, int accountId, int code) {
    // The account id makes equal codes of two accounts hash differently. The colon keeps id 1 with
    // code 23 apart from id 12 with code 3.
    const std::string message = std::to_string(accountId) + ":" + std::to_string(code);
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(key.data()),
                       key.size());
    return Hex(hash, sizeof hash);
}

std::string Secrets::LogHash(const std::string& key, const std::string& text) {
    // BLAKE2b is asked for the shortest hash libsodium allows, and the first 4 bytes of it become
    // the eight digits.
    unsigned char hash[crypto_generichash_BYTES_MIN];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return Hex(hash, 4);
}

std::string Secrets::NewKey() {
    std::string key(crypto_generichash_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    return key;
}

std::string Secrets::KeyFromFile(const std::string& path) {
    std::string key(crypto_generichash_KEYBYTES, '\0');
    // Room for the 64 digits, a newline and a null that read never overwrites.
    char hex[crypto_generichash_KEYBYTES * 2 + 2] = {};
    if (int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        const auto got = ::read(fd, hex, sizeof hex - 1);
        ::close(fd);
        std::size_t length = 0;
        // Newlines are skipped and other stray characters fail. An empty file decodes to length 0
        // and throws too, so a damaged key is never silently replaced.
        if (got < 0 ||
            sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex,
                           static_cast<std::size_t>(got), "\n", &length, nullptr) != 0 ||
            length != key.size())
            throw std::runtime_error("key file " + path + " is damaged: expected 64 hex digits");
        return key;
    }
    key = NewKey();
    // O_EXCL refuses a file that already exists, such as one that could not be opened above or
    // that another process has just made, so its key is not overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot make key file " + path);
    const std::string text =
        Hex(reinterpret_cast<const unsigned char*>(key.data()), key.size()) + "\n";
    // A short write counts as a failure, and fsync has to succeed before the key is handed out.
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write key file " + path);
    return key;
}

bool Secrets::Equal(const std::string& a, const std::string& b) {
    // sodium_memcmp needs equal sizes, so the lengths are compared first.
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace cr::hub
