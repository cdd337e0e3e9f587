#include "rtl/IoErrors.h"

namespace rtl {

// The system's error numbers are the numbers that choose the texts: 2 is
// ERROR_FILE_NOT_FOUND, 3 ERROR_PATH_NOT_FOUND, 5 ERROR_ACCESS_DENIED, and
// so on; every other number gets the general text with itself.
int ioErrorCodeFromSystem(int systemError) {
    return systemError;
}

} // namespace rtl
