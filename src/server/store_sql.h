#pragma once
// The statements both stores prepare, with ? for each parameter (PostgreSQL's are numbered).
#include <string>

namespace kv::server::sql {

extern const char* const kVersionTable;
extern const char* const kVersion;
extern const char* const kAddVersion;
extern const char* const kPlayer;
extern const char* const kNameOwner;
extern const char* const kAddPlayer;
extern const char* const kRename;
extern const char* const kAddRun;
extern const char* const kAddPass;
extern const char* const kPassSum;
extern const char* const kSetTotal;
extern const char* const kTop;
extern const char* const kAbove;
extern const char* const kRunCount;

// "a = ? AND b = ?" -> "a = $1 AND b = $2"
std::string numbered(const std::string& text);

} // namespace kv::server::sql
