#include "frame/save_file.h"

#include "platform/digest.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr double kScoreLimit = 1e12; // far above any score, far below what a total can hold

bool valid_level(int level) { return level >= 1 && level <= kLevels; }
} // namespace

std::string stars_key(int level) { return "estrellas_nivel_" + std::to_string(level); }
std::string score_key(int level) { return "score_nivel_" + std::to_string(level); }
std::string achievement_key(int level) { return "achiv" + std::to_string(level); }

int read_highest_level(const IniFile& f) {
    const double v = std::floor(f.read_real(kSaveSection, "nivel", 1));
    // Clamped while still a double, since converting a value beyond int's range is undefined: 250
    // gives 100, -3 gives 1.
    return static_cast<int>(std::clamp(v, 1.0, static_cast<double>(kLevels)));
}

int read_stars(const IniFile& f, int level) {
    const double v = std::floor(f.read_real(kSaveSection, stars_key(level), 0));
    return static_cast<int>(std::clamp(v, 0.0, 3.0));
}

double read_score(const IniFile& f, int level) {
    return std::clamp(f.read_real(kSaveSection, score_key(level), 0), -kScoreLimit, kScoreLimit);
}

long long total_points(const IniFile& f) {
    double sum = 0;
    for (int n = 1; n <= kLevels; ++n) sum += read_score(f, n);
    // Rounded once, after the sum, so fractions add up: two scores of 10.5 give 21, not 20.
    return static_cast<long long>(std::floor(sum));
}

std::string save_digest(long long total, long long integrity_offset) {
    // The difference is taken wide enough that no total and offset overflow it.
    __extension__ __int128 d = static_cast<__int128>(total) - integrity_offset;
    const bool negative = d < 0;
    std::string digits;
    do {
        const int digit = static_cast<int>(d % 10);
        // The remainder takes the sign of `d`: -25 % 10 is -5, so the digit is negated. The loop
        // runs at least once, which makes a difference of 0 the text "0".
        digits.insert(digits.begin(), static_cast<char>('0' + (negative ? -digit : digit)));
        d /= 10;
    } while (d != 0);
    return md5_hex((negative ? "-" : "") + digits);
}

// Each access reads what it needs and makes its writes as a change of the file (see
// IniChange): a function of what the file holds when it is made, never of what this copy of
// the game read earlier, so that it can be made again on a newer copy of the file.

void load_settings(Game& game) {
    Shared& g = game.g;
    IniFile f = game.open_save();
    g.eula = f.read_real(kSaveSection, "eula", 0);
    g.nivel = read_highest_level(f);
    g.nivcookie = g.nivel;
    g.hay_musica = f.read_real(kSaveSection, "hay_musica", 1);
    f.change([offset = game.settings.integrity_offset](IniFile& file) {
        if (file.read_string(kSaveSection, "md5", "nah") == "nah") file.write_string(kSaveSection, "md5", save_digest(0, offset));
    });
    f.close();
}

void save_eula(Game& game) {
    IniFile f = game.open_save();
    f.change([](IniFile& file) { file.write_real(kSaveSection, "eula", 1); });
    f.close();
}

void save_music_setting(Game& game) {
    IniFile f = game.open_save();
    f.change([on = game.g.hay_musica](IniFile& file) { file.write_real(kSaveSection, "hay_musica", on); });
    f.close();
}

MapProgress load_map_progress(Game& game, int first, int last) {
    MapProgress p;
    IniFile f = game.open_save();
    p.nivel = read_highest_level(f);
    for (int n = std::max(first, 1); n <= std::min(last, kLevels); ++n) p.stars[static_cast<std::size_t>(n)] = read_stars(f, n);
    f.close();
    game.g.nivel = game.g.nivcookie = p.nivel;
    return p;
}

bool post_achievement_once(Game& game, int level, const std::function<void()>& post) {
    if (!valid_level(level)) return false;
    IniFile f = game.open_save();
    const bool posted = f.read_real(kSaveSection, achievement_key(level), 0) == 0;
    if (posted) {
        post();
        f.change([key = achievement_key(level)](IniFile& file) { file.write_real(kSaveSection, key, 1); });
    }
    f.close();
    return posted;
}

long long load_total_points(Game& game) {
    IniFile f = game.open_save();
    const long long total = total_points(f);
    f.close();
    return total;
}

namespace {
// The result save's writes, on the file as it stands.
void write_result(IniFile& f, int level, double stars, double score, long long integrity_offset) {
    if (!valid_level(level)) return;
    // The highest level is compared with the file's, read under the same lock as the write:
    // a copy of the game that read it long ago, while another copy went further, never
    // lowers it.
    if (level + 1 >= read_highest_level(f)) f.write_real(kSaveSection, "nivel", std::min(level + 1, kLevels));
    // Every pass is written, also one worse than the stored one.
    f.write_real(kSaveSection, stars_key(level), stars);
    f.write_real(kSaveSection, score_key(level), score);
    f.write_string(kSaveSection, "md5", save_digest(total_points(f), integrity_offset));
}
} // namespace

void keep_result(Game& game, int level) { keep_result(game, level, game.g.estrellas); }

void keep_result(Game& game, int level, int stars) {
    if (!valid_level(level)) return; // only levels 1 to 100 have a result to keep
    IniFile f = game.open_save();
    f.change([level, stars, score = game.rt.score, offset = game.settings.integrity_offset](IniFile& file) {
        write_result(file, level, stars, score, offset);
    });
    game.g.nivcookie = read_highest_level(f);
    f.close();
}

void save_result(Game& game, int level) {
    keep_result(game, level);
    if (valid_level(level) && game.on_result_saved) game.on_result_saved(level);
}

void reset_highest_level(Game& game) {
    IniFile f = game.open_save();
    game.g.nivel = 1;
    f.change([](IniFile& file) { file.write_real(kSaveSection, "nivel", 1); });
    game.g.nivcookie = 1;
    f.close();
}

} // namespace kv
