// kivaro: the program. Everything but the choice of loop lives in the libraries.
#include "app/app.h"
#include "app/run.h"
#include "platform/data_error.h"
#include "platform/sound_bank.h"

#include <iostream>

int main(int argc, char** argv) {
    try {
        kv::Options opts = kv::parse_options(argc, argv);
        if (opts.help) {
            std::cout << kv::usage_text();
            return 0;
        }
        if (!opts.export_sounds.empty()) return kv::export_sounds(kv::app::find_data_dir(opts), opts.export_sounds);
        if (opts.headless && opts.screenshot.empty()) return kv::app::run_headless(opts);
        return kv::app::run(opts);
    } catch (const kv::UsageError& e) {
        std::cerr << "kivaro: " << e.what() << "\n" << kv::usage_text();
        return 2;
    } catch (const kv::DataError& e) {
        std::cerr << "kivaro: data: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kivaro: " << e.what() << "\n";
        return 1;
    }
}
