/*
 * Drives sound playback and particle life by hand, so that each check falls on an exact frame. The
 * sound test sets the frame number and asks what is playing and how loud, with milliseconds turned
 * into frames at 60 a second. The particle test needs its type and emitter ids before the burst,
 * then steps until the particles die.
 */
#include "platform/particles.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

using namespace kv;

TEST(Sound, PlayingFollowsTheGameClockAndFadesKeepPlaying) {
    Sound s;
    s.add({"snd_caida1", 250, ""}); // 15 frames
    s.add({"music_loop", 1000, ""});
    s.set_frame(10);
    s.play("snd_caida1");
    s.loop("music_loop");
    s.set_frame(24);
    EXPECT_TRUE(s.is_playing("snd_caida1"));
    s.set_frame(25);
    EXPECT_FALSE(s.is_playing("snd_caida1"));
    s.fade("music_loop", 0, 500); // 30 frames
    s.set_frame(40);
    EXPECT_NEAR(s.gain("music_loop"), 0.5, 1e-9);
    s.set_frame(100);
    EXPECT_TRUE(s.is_playing("music_loop")); // faded to 0, still playing
    EXPECT_EQ(s.gain("music_loop"), 0);
    s.fade("music_loop", 1, 2500);
    // The fade began at frame 100 and takes 150 frames, so 250 is the first frame at full gain.
    s.set_frame(250);
    EXPECT_EQ(s.gain("music_loop"), 1);
    s.stop_all();
    EXPECT_FALSE(s.is_playing("music_loop"));
    std::vector<std::string> events;
    for (const auto& e : s.log()) events.push_back(e.name + " " + e.event);
    EXPECT_EQ(events,
              (std::vector<std::string>{"snd_caida1 play", "music_loop loop", "music_loop fade", "music_loop fade", "all stop"}));
    s.set_logging(false);
    s.play("snd_caida1");
    EXPECT_TRUE(s.is_playing("snd_caida1")); // not logged, still played
    EXPECT_EQ(s.log().size(), 5u);
}

TEST(Particles, BurstsAtAPointLiveTheirLifeAndFall) {
    Particles p;
    ParticleType t;
    t.life_min = 50, t.life_max = 80;
    t.speed_min = 5, t.speed_max = 8, t.speed_incr = 0.25;
    t.dir_min = 0, t.dir_max = 360;
    t.gravity = 0.4, t.gravity_dir = 270;
    int type = p.add_type(t);
    int sys = p.add_system(-5);
    int em = p.add_emitter(sys);
    // The bounds come as left, right, top, bottom; here they shrink to the point (100, 200).
    p.emitter_region(em, 100, 100, 200, 200);
    p.burst(em, type, 4);
    ASSERT_EQ(p.particles(sys).size(), 4u);
    for (const Particle& q : p.particles(sys)) {
        EXPECT_EQ(q.x, 100);
        EXPECT_EQ(q.y, 200);
        EXPECT_GE(q.life, 50);
        EXPECT_LE(q.life, 80);
    }
    double gy = 0;
    // 49 steps are one short of the shortest life, and the 31 below make 80, the longest, so both
    // checks hold whatever lives were drawn.
    for (int i = 0; i < 49; ++i) p.step();
    EXPECT_EQ(p.particles(sys).size(), 4u);
    for (const Particle& q : p.particles(sys)) gy += q.gvy;
    EXPECT_GT(gy, 0); // gravity pulls down the screen
    for (int i = 0; i < 31; ++i) p.step();
    EXPECT_TRUE(p.particles(sys).empty());
}
