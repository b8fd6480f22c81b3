// The home folder of a user as the local password file records it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The home field of the first entry of `passwd_text` (lines "name:password:uid:gid:gecos:home:shell")
// whose uid is `uid`; none when no well-formed entry has it or its home is empty.
std::optional<std::string> HomeInPasswdFile(std::string_view passwd_text, uint64_t uid);

}  // namespace cli
