// StrToInt against the model of the grammar it reads (IntegerGrammar.h,
// written apart from the routine); a text the model refuses must raise
// EConvertError with the message "'<text>' is not a valid integer value".
#include "IntegerGrammar.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using integer_grammar::Reading;

[[noreturn]] void differ(const std::string& text, const std::string& what) {
    std::fprintf(stderr, "StrToInt of a %zu-byte text: %s\n", text.size(), what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Reading expected = integer_grammar::model(text);
    try {
        const std::int32_t value = rtl::StrToInt(text);
        if (!expected.valid)
            differ(text, "accepted as " + std::to_string(value) + ", the model refuses it");
        if (value != expected.value)
            differ(text, "read " + std::to_string(value) + ", the model reads " +
                             std::to_string(expected.value));
    } catch (const rtl::EConvertError& error) {
        if (expected.valid)
            differ(text, "refused, the model reads " + std::to_string(expected.value));
        if (error.Message() != "'" + text + "' is not a valid integer value")
            differ(text, "message \"" + error.Message() + "\"");
    }
    return 0;
}
