#include "platform/Routine.h"

#include <exception>
#include <iostream>

namespace cr {

// Nothing throws into the frame loop: a routine that throws ends there, with a line in the log.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        std::cerr << "routine ended by an error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "routine ended by an unknown error\n";
    }
}

}  // namespace cr
