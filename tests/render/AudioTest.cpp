/*
 * Tests of the engine's sound, run on a headless world whose audio system opens no device but
 * still keeps time. Sources are started, stopped, swapped and moved, then the world is run in
 * frames of 1/60 s, and playback state, gain or mixed level is read back afterwards. Tests that
 * read the mix's peak or the limiter first turn on mixing for the silent system, since they
 * measure samples and not just time. Built-in clips and the WAV reader are checked directly,
 * without a running source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Every test gets its own world with one listener, which stays where it was created unless the
// test moves it. The entities and sources are plain pointers handed out by that world, so they
// must not be used after it is gone.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        listener = world.CreateEntity("Ears");
        listener->AddComponent<AudioListener>();
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        Entity* e = world.CreateEntity("Speaker");
        auto* s = e->AddComponent<AudioSource>();
        // Turned off so that a test decides itself when the sound starts; the play-on-awake test
        // builds its source without this helper.
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        s->loop = loop;
        return s;
    }
    // A clip of `seconds` of a constant tone.
    static std::shared_ptr<AudioClip> Tone(float seconds) {
        // The sample count sets the length: 0.5 s gives 22050 samples. As the tone is constant, a
        // change in the mixed peak comes from gain and not from the position in the clip.
        return AudioClip::Create("tone",
                                 std::vector<float>(static_cast<size_t>(seconds * 44100), 0.5f));
    }
    World world;
    Entity* listener = nullptr;
};

}  // namespace

TEST_F(Audio, HeadlessSoundIsSilentButKeepsTime) {
    AudioSource* s = Source(Tone(0.5f));
    EXPECT_TRUE(world.System<AudioSystem>()->IsSilent());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    // 20 frames are 0.33 s, inside the 0.5 s clip; the 12 after them make 32 frames or 0.53 s,
    // just past its end.
    world.RunFrames(20);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 20 / 60.0f, 0.01f);
    world.RunFrames(12);
    EXPECT_FALSE(s->IsPlaying()) << "half a second is over";
}

TEST_F(Audio, LoopsPlayOnUntilStopped) {
    AudioSource* s = Source(Tone(0.1f), true);
    s->Play();
    // One second is ten times the clip's length, so only looping can keep it playing.
    world.RunFrames(60);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, OneShotsPlayOverTheClipAndStopWithIt) {
    AudioSource* s = Source(Tone(1.0f));
    s->PlayOneShot(Tone(0.2f));
    EXPECT_TRUE(s->IsPlaying()) << "a one-shot counts as playing";
    // 15 frames are 0.25 s, longer than the 0.2 s one-shot. The source's own 1 s clip was never
    // started, so nothing is left playing.
    world.RunFrames(15);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    s->PlayOneShot(Tone(0.2f));
    s->PlayOneShot(Tone(0.2f));
    // One voice for the clip and one for each one-shot; no frame runs between these calls, so none
    // can have run out.
    EXPECT_EQ(world.System<AudioSystem>()->VoiceCount(), 3);
    s->Play();  // restarts the clip, leaves the one-shots
    EXPECT_EQ(world.System<AudioSystem>()->VoiceCount(), 3);
    s->Stop();  // ends everything
    EXPECT_EQ(world.System<AudioSystem>()->VoiceCount(), 0);
}

TEST_F(Audio, AnotherClipStopsTheOldOne) {
    AudioSource* s = Source(Tone(1.0f));
    s->Play();
    // Changing the clip stops playback and does not start the new one: that takes another Play.
    s->SetClip("Click");
    EXPECT_FALSE(s->IsPlaying());
    ASSERT_NE(s->GetClip(), nullptr);
    EXPECT_EQ(s->GetClip()->name, "Click");
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(Audio, PlayOnAwakeAndDisablingStartAndStop) {
    Entity* e = world.CreateEntity("Hum");
    auto* s = e->AddComponent<AudioSource>();
    s->SetClip("EngineHum");
    s->loop = true;
    // The clip was set after the component was added, so the entity is switched off and on to
    // enable the source again, now with something to play.
    e->SetActive(false);
    e->SetActive(true);  // enabled with a clip: plays
    EXPECT_TRUE(s->IsPlaying());
    e->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, ThreeDSourcesFadeWithDistance) {
    AudioSource* s = Source(Tone(1));
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 50;
    struct Row {
        float distance, logarithmic, linear;
    };
    // Logarithmic gain is minDistance over the distance, with the distance held between 2 and 50:
    // at 4 it is 2/4, at 100 still 2/50. Linear gain falls evenly from 1 at 2 to 0 at 50: at 26 it
    // is 1 - 24/48 = 0.5.
    for (Row r : {Row{1, 1, 1}, Row{2, 1, 1}, Row{4, 0.5f, 1 - 2 / 48.0f}, Row{26, 2 / 26.0f, 0.5f},
                  Row{100, 2 / 50.0f, 0}}) {
        s->GetTransform().SetPosition({r.distance, 0, 0});
        s->rolloffMode = AudioRolloff::Logarithmic;
        EXPECT_NEAR(s->EffectiveGain(), r.logarithmic, 1e-4f) << r.distance;
        s->rolloffMode = AudioRolloff::Linear;
        EXPECT_NEAR(s->EffectiveGain(), r.linear, 1e-4f) << r.distance;
    }
    s->spatialBlend = 0;
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 1) << "a 2D sound does not fade";
    s->mute = true;
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 0);
}

TEST_F(Audio, TheMixIsLouderNearTheListener) {
    auto* audio = world.System<AudioSystem>();
    audio->mixWhenSilent = true;
    AudioSource* s = Source(Tone(2));
    s->spatialBlend = 1;
    s->GetTransform().SetPosition({1, 0, 0});
    s->Play();
    // A frame has to run after each move, as the peak read is that of the last mix.
    world.RunFrames(1);
    float near = audio->LastPeak();
    s->GetTransform().SetPosition({40, 0, 0});
    world.RunFrames(1);
    float far = audio->LastPeak();
    EXPECT_GT(near, 0.2f);
    EXPECT_LT(far, near / 5);
}

TEST_F(Audio, TheListenerVelocityFollowsItsMovementEachFixedStep) {
    auto* ears = listener->GetComponent<AudioListener>();
    // Two frames last 0.033 s, enough for a 0.02 s fixed step to see the listener at rest before
    // it moves.
    world.RunFrames(2);
    listener->GetTransform().SetPosition({0.1f, 0, 0});  // 0.1 per 0.02 s step
    world.Step(0.02);
    EXPECT_NEAR(ears->Velocity().x, 5, 1e-3f);
}

TEST_F(Audio, SynthesisedClipsExistAndAreAudible) {
    for (const char* name :
         {"Shot", "Explosion", "Pickup", "EngineHum", "Click", "Hit", "Coin", "Jump"}) {
        auto clip = AudioClip::Find(name);
        ASSERT_TRUE(clip) << name;
        float peak = 0;
        // The largest magnitude on either side of zero, which must be audible yet stay within full
        // scale.
        for (float v : clip->samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(clip->Length(), 0.01f) << name;
    }
    EXPECT_EQ(AudioClip::Find("NoSuchClip"), nullptr);
}

TEST(AudioWav, ReadsOurWavFilesAndRefusesBrokenOnes) {
    // A minimal 16-bit mono WAV of 4 samples.
    auto le16 = [](std::string& s, int v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    };
    auto le32 = [&](std::string& s, int v) {
        le16(s, v & 0xffff);
        le16(s, (v >> 16) & 0xffff);
    };
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 36 bytes up to the samples plus 8 bytes of
    // samples.
    le32(wav, 36 + 8);
    wav += "WAVEfmt ";
    // A 16-byte format chunk: PCM, one channel, 22050 samples a second, 44100 bytes a second (2
    // per sample), 2 bytes per frame, 16 bits.
    le32(wav, 16);
    le16(wav, 1);
    le16(wav, 1);
    le32(wav, 22050);
    le32(wav, 44100);
    le16(wav, 2);
    le16(wav, 16);
    wav += "data";
    le32(wav, 8);
    for (int v : {0, 16384, -16384, 32767}) le16(wav, v);
    std::string error;
    auto clip = AudioClip::FromWavBytes(wav, "beep", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->samples.size(), 4u);
    // 16-bit samples are scaled to the range -1 to 1: 16384 / 32768 = 0.5.
    EXPECT_NEAR(clip->samples[1], 0.5f, 1e-3f);
    EXPECT_NEAR(clip->samples[2], -0.5f, 1e-3f);

    // Starting with RIFF is not enough, and a refusal must also give a reason.
    EXPECT_FALSE(AudioClip::FromWavBytes("RIFF....garbage", "bad", error));
    EXPECT_FALSE(error.empty());
}

// ---- the mix's limiter -----------------------------------------------------------------------

TEST_F(Audio, ManyLoudSoundsAtOnceStayUnderTheCeiling) {
    auto* audio = world.System<AudioSystem>();
    audio->mixWhenSilent = true;
    auto loud = AudioClip::Create("loud", std::vector<float>(44100, 1.0f));
    for (int i = 0; i < 40; ++i) Source(loud)->Play();  // forty blasts on one frame
    float highest = 0;
    for (int frame = 0; frame < 10; ++frame) {
        world.RunFrames(1);
        // The highest of all ten frames is kept, so an overshoot on the first one, when the blasts
        // set in, would show.
        highest = std::max(highest, audio->LastPeak());
    }
    EXPECT_LE(highest, AudioSystem::kLimiterCeiling + 1e-5f);
    EXPECT_GT(highest, 0.9f) << "held at the ceiling, not silenced";
}

TEST_F(Audio, AMixUnderTheCeilingPassesUntouched) {
    auto* audio = world.System<AudioSystem>();
    audio->mixWhenSilent = true;
    Source(AudioClip::Create("quiet", std::vector<float>(44100, 0.3f)))->Play();
    world.RunFrames(2);
    // A centred 2D source: equal power, 0.3 on each side.
    EXPECT_NEAR(audio->LastPeak(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(audio->LimiterGain(), 1);
}

TEST_F(Audio, AfterAPileUpTheLevelComesBack) {
    auto* audio = world.System<AudioSystem>();
    audio->mixWhenSilent = true;
    auto blast = AudioClip::Create("blast", std::vector<float>(4410, 1.0f));  // 0.1 s
    for (int i = 0; i < 20; ++i) Source(blast)->Play();
    Source(AudioClip::Create("quiet", std::vector<float>(44100 * 3, 0.3f)))->Play();
    // Three of the blasts' six frames: 20 blasts and the quiet tone add up to about 20.3, which
    // needs a gain near 0.05.
    world.RunFrames(3);
    EXPECT_LT(audio->LimiterGain(), 0.2f) << "held back under the blasts";
    world.RunFrames(90);  // a second and a half later the blasts are long over
    EXPECT_GT(audio->LimiterGain(), 0.99f);
    // The 3 s quiet tone is still playing after 93 frames. The tolerance allows for a gain just
    // short of 1: 0.99 × 0.3 = 0.297.
    EXPECT_NEAR(audio->LastPeak(), 0.3f, 0.005f);
}
