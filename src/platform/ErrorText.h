#pragma once
#include <string>

namespace kestrava {

// What a system error number means, in English as every other text of the program is, whatever the
// process's locale ("No space left on device", not the words of the user's language for it).
std::string ErrorText(int error);

} // namespace kestrava
