#include "platform/Application.h"

#include <cctype>
#include <cstdlib>

namespace cr {

// LC_ALL, LC_MESSAGES and LANG in the order POSIX gives them precedence; "ru_RU.UTF-8" → "ru".
std::string Application::DetectSystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string code;
        for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (code == "c" || code == "posix") return "en";
        if (!code.empty()) return code;
    }
    return "en";
}

}  // namespace cr
