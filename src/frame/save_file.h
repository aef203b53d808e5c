#pragma once
// The save file: one INI file named by `kuki`, section "data1", opened, used and closed within
// the one handler that needs it. Every access the game makes is a function here. Each reads
// the file as the save writer will have it and leaves its writes to the writer's thread
// (IniFile::open_queued), so that no frame waits for the disk.
//
// Keys, with their default on read: "eula" (0), "nivel" (1, the highest unlocked level),
// "hay_musica" (1), "md5" ("nah": the digest of the total points), and for every level N from
// 1 to 100 "estrellas_nivel_N" (0: never passed), "score_nivel_N" (0) and "achivN" (0).
//
// The file may have been damaged or edited by hand: every value is read so that no value,
// however large, negative or not a number, can make the game read outside a table or lose a
// level: "nivel" reads as a whole level 1 to 100, stars as 0 to 3, a score as a finite number.
#include "frame/game.h"
#include "platform/ini.h"

#include <array>
#include <functional>
#include <string>

namespace kv {

inline constexpr const char* kSaveSection = "data1";

std::string stars_key(int level);       // "estrellas_nivel_N"
std::string score_key(int level);       // "score_nivel_N"
std::string achievement_key(int level); // "achivN"

// Values as the game uses them.
int read_highest_level(const IniFile& f);       // "nivel": a whole number, 1 to 100
int read_stars(const IniFile& f, int level);    // 0 to 3
double read_score(const IniFile& f, int level); // finite, at most 1e12 either way
// The sum of the 100 stored scores, a missing one counting 0, rounded down.
long long total_points(const IniFile& f);
// The digest stored for a total: MD5, as 32 lower-case hexadecimal digits, of the decimal
// text of (total - integrity offset).
std::string save_digest(long long total_points, long long integrity_offset);

// ---- The accesses, each in one opening of the file --------------------------------------

// Boot: "eula", "nivel" (into `nivel` and `nivcookie`) and "hay_musica"; on a first start
// (no "md5") writes the digest of a total of 0, which creates the file.
void load_settings(Game& game);
// The title menu's play button: "eula" = 1.
void save_eula(Game& game);
// The music button: "hay_musica" = `hay_musica`.
void save_music_setting(Game& game);

// A map scene: "nivel" (into `nivel` and `nivcookie`) and the stars of levels first..last.
struct MapProgress {
    int nivel = 1;
    std::array<int, 101> stars{}; // entries first..last, each 0 to 3
};
MapProgress load_map_progress(Game& game, int first, int last);

// The map marker's achievement step: when "achivN" reads 0, calls `post` and then writes
// "achivN" = 1. Returns whether it posted.
bool post_achievement_once(Game& game, int level, const std::function<void()>& post);

// The objectives scene: the total points of all levels.
long long load_total_points(Game& game);

// The result save of a passed level L (1 to 100), with the star rating `estrellas` and the
// score: "nivel" = min(L + 1, 100) unless that is below the highest level the file holds
// (which then goes into `nivcookie`), then the stars and the score of L, whatever was stored
// before, then the digest of the new total.
void save_result(Game& game, int level);
// The same writes, before the result is final: the run sent to the leaderboard is not taken
// from it.
void keep_result(Game& game, int level);
// The same with the stars given, for a result kept before its stars have been made (the
// rating `estrellas` is worked out only then).
void keep_result(Game& game, int level, int stars);

// The final scene: back to level 1 ("nivel", `nivel` and `nivcookie`); stars, scores and
// achievement flags stay.
void reset_highest_level(Game& game);

} // namespace kv
