#include "auth/Secrets.h"

#include <sodium.h>

namespace cr::hub {
namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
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
    return 100000 + static_cast<int>(randombytes_uniform(900000));
}

bool Secrets::Equal(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace cr::hub
