// The talk-script compiler: a readable text form of talk scenes to compiled talk scripts and back.
// The text form is described in README.md beside this file.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::TalkScript {

// The command number of a name of the command table ("ShowMsg", "Wait", ...; "Comment" is 0).
std::optional<uint32_t> CommandId(std::string_view name);
// The name of a command number; empty for a number without one (1 among them).
std::string_view CommandName(uint32_t id);

// Compiles UTF-8 text into the bytes of a compiled script. On a mistake, false with
// "<sourceName>:<line>: <what>" in *error and *bytes untouched.
bool Compile(std::string_view text, const std::string& sourceName, std::string* bytes, std::string* error);

// The text form of a well-formed compiled script, which compiles back to the same bytes. False with what is
// wrong for a file cut short or with bytes after its last record.
bool List(std::string_view bytes, std::string* text, std::string* error);

// The command line of the tool: returns the exit code, messages go to the streams. No output file is
// written when the input has a mistake.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace Tools::TalkScript
