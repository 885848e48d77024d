/*
 * Runs the convert command: the list file is read and parsed in full before an output file is
 * opened, then written in the chosen format, and a core::Error on the way becomes a message and
 * status 1.
 */
#include "roll/Convert.h"

#include "app/core/Error.h"
#include "app/core/InputFile.h"
#include "app/core/OutputFile.h"
#include "convert/ConvertList.h"

#include <string>

namespace roll {

int runConvert(const Options& options, Sink& standardOutput, Sink& standardError)
{
    try {
        // Read by the command line's rule: a FIFO is read as cat reads it, convert <(...) too.
        const std::string bytes =
            core::readInputFile(options.listFile, kMaxListFileBytes, core::ReadRule::AnyReadable);
        const convert::ConvertedList list = convert::readConverted(bytes, options.listFile);
        if (options.output) {
            core::OutputFile file(*options.output);
            core::OutputFileSink sink(file);
            convert::writeConverted(list, options.format, options.players, sink, options.listFile);
            // Must stay the last step: an exception while writing passes it by, so a partial list
            // is never committed.
            file.commit();
        } else {
            convert::writeConverted(list, options.format, options.players, standardOutput, options.listFile);
        }
    } catch (const core::Error& error) {
        complain(standardError, error.what());
        return 1;
    }
    return 0;
}

} // namespace roll
