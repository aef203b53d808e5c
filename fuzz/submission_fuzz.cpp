// The score server's submission reader on any bytes: it reads a submission or refuses it
// with a status of its own, and never crashes. What it reads is written back the same.
#include "frame/run_record.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const kv::Submission s = kv::parse_submission(text);
        if (!(kv::parse_submission(kv::submission_text(s)).run == s.run)) std::abort();
    } catch (const kv::SubmissionError& e) {
        if (e.status != 400 && e.status != 413) std::abort();
    }
    return 0;
}
