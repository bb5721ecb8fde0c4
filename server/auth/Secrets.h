#pragma once

#include <string>

namespace cr::hub {

// Random values from libsodium: session credentials, connection ids, confirmation codes.
class Secrets {
public:
    // 32 random bytes as URL-safe base64: the credential a logged-in client sends back.
    static std::string NewCredential();
    // What the store keeps of a credential: its BLAKE2b hash in hex.
    static std::string CredentialHash(const std::string& credential);
    // A random id of 16 bytes in hex, for connection ids.
    static std::string NewId();
    // A six-digit number without a leading zero, so it survives being typed as an integer.
    static int NewConfirmationCode();
    // What the store keeps of an account's confirmation code: a keyed BLAKE2b hash in hex, so
    // the few possible codes cannot be tried against a copy of the store without the key.
    static std::string CodeHash(const std::string& key, int accountId, int code);
    // Eight hex digits of a keyed BLAKE2b hash: how the log names a secret (a promo code) so
    // that lines about the same one can be matched, while the log does not give it away.
    static std::string LogHash(const std::string& key, const std::string& text);
    // 32 random bytes, for CodeHash and LogHash.
    static std::string NewKey();
    // The key kept in this file (hex), made with owner-only access when there is none yet.
    // Throws std::runtime_error when it cannot be read or made.
    static std::string KeyFromFile(const std::string& path);
    // Compares without leaking where the texts differ.
    static bool Equal(const std::string& a, const std::string& b);
};

}  // namespace cr::hub
