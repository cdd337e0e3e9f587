// The directory-creation commands of the main window.
//
// How data flows: the user's entries are read from the window through
// Operations at the moments each command needs them (the batch run reads the
// base directory and base name only after its opening pause), turned into
// names here, and handed to the run-time routines (rtl::DirectoryExists,
// rtl::CreateDir) that reach the file system. Every outcome goes back out
// through Operations: message boxes, the progress bar, the field texts and a
// refresh of the directory list. Nothing is kept between calls, so a command
// started from inside another one's pause runs to its end and the first
// then carries on.
#pragma once

#include "creation/Operations.h"

#include <cstdint>
#include <string>

namespace creation {

// Messages of the two commands.
extern const char* const kMsgToTooSmall;      // To below 2
extern const char* const kMsgToNotAboveFrom;  // To not above From
extern const char* const kMsgBatchNameExists; // numbered name exists
extern const char* const kMsgCouldNotCreate;  // creation failed
extern const char* const kMsgDone;            // end of a batch
extern const char* const kMsgNewNameExists;   // "NEW..." name exists
extern const char* const kMsgUnexpectedError; // "NEW..." raised

// Makes the directory baseDir + separator + name (no separator when baseDir
// already ends in one, as a root does), in one attempt. The name goes in as
// typed: "A/B" is made inside A, and a name with ".." reaches wherever that
// leads, outside baseDir too. True when made; false when that fails, when
// baseDir is empty (no place to make it), or when the name stands for a
// place of its own: it begins with a separator (on Windows "\" or "/") or,
// on Windows, with a drive letter and a colon. Callers test a name's
// existence as typed, and refusing these keeps the place tested and the
// place made one and the same. On Windows a name whose last component is a
// reserved device name ("NUL", "con.txt", "COM1"; rtl::namesDevice) is
// refused too: the system would make no directory for it.
bool CreateDirUnder(const std::string& baseDir, const std::string& name);

// The bar position after number i of the range from..to (from < to): the
// quotient (i - from) / (to - from) and its product with 100 each rounded to
// a 64-bit mantissa, then rounded to the nearest integer, halves to even.
int ProgressValue(std::int64_t i, std::int64_t from, std::int64_t to);

// Waits at least ms milliseconds, dispatching messages throughout and at
// least once; survives the wrap of the tick counter.
void Delay(Operations& ops, std::int32_t ms);

// The range the From and To fields give, as "Start!" reads it: From is 1
// for an empty From text and To 0 for an empty To text, any other text is
// read by rtl::StrToInt, From first. Raises rtl::EConvertError as StrToInt
// does; the fields are read once each and left as they are.
struct Range {
    std::int32_t from;
    std::int32_t to;
};
Range readRange(Operations& ops);

// "Start!": the batch run. Raises rtl::EConvertError for a From or To text
// that is not an integer (nothing else has happened then).
void ProcessIt(Operations& ops);

// "NEW...": asks for a name and makes that one directory.
void BaseDirClick(Operations& ops);

} // namespace creation
