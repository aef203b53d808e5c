// kivaro: the program. Everything but the choice of loop lives in the libraries.
//
// Exit codes: 0 a run that went well; 1 a fault in the game's data or the system;
// 2 a fault in the options or a script, found before anything is written; 3 a run that
// ended but could not read or write its save file (said on stderr as it happened).
#include "app/app.h"
#include "app/run.h"
#include "game/level_tools.h"
#include "platform/data_error.h"
#include "platform/ini.h"
#include "platform/sound_bank.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) would kill the game at a save without a word; ignored,
    // the write fails with EFBIG and the save says so like any other failed save.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        kv::Options opts;
        try {
            opts = kv::parse_options(argc, argv);
        } catch (const kv::UsageError& e) {
            std::cerr << "kivaro: " << e.what() << "\n" << kv::usage_text();
            return 2;
        }
        if (opts.help) {
            std::cout << kv::usage_text();
            return 0;
        }
        if (opts.validate_levels) return kv::run_validate_levels(kv::app::find_data_dir(opts));
        if (!opts.export_sounds.empty()) return kv::export_sounds(kv::app::find_data_dir(opts), opts.export_sounds);
        // The save is written off the frame; every way out waits for what is queued.
        kv::QueuedWrites writes;
        const int rc = opts.headless && opts.screenshot.empty() ? kv::app::run_headless(opts) : kv::app::run(opts);
        kv::flush_queued_writes();
        return rc == 0 && !kv::file_troubles().empty() ? 3 : rc;
    } catch (const kv::UsageError& e) {
        std::cerr << "kivaro: " << e.what() << "\n";
        return 2;
    } catch (const kv::DataError& e) {
        std::cerr << "kivaro: data: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kivaro: " << e.what() << "\n";
        return 1;
    }
}
