// The texts the two commands show, as the user reads them in the boxes: the
// tests expect these, not the program's own constants, so that a changed
// text fails them.
#pragma once

namespace shown {

inline constexpr const char* kToTooSmall = "Please assign a \"To\" - value greater than 1!";
inline constexpr const char* kToNotAboveFrom =
    "\"To\" - value must be greater than \"From\" - value!";
inline constexpr const char* kBatchNameExists =
    "A directory with the specified name already exists, please restart in an empty directory!";
inline constexpr const char* kCouldNotCreate = "Could not create directory!";
inline constexpr const char* kDone = "Done!";
inline constexpr const char* kNewNameExists =
    "A directory with the specified name already exists, please choose another directory name!";
inline constexpr const char* kUnexpectedError = "Unexpected error!";

} // namespace shown
