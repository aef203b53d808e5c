/*
 * Streams an Ogg Vorbis file as interleaved stereo floats through libvorbisfile. open checks the
 * format once, so read can rely on one or two channels. skip only adds to a count, and the next
 * read turns that count into a single seek before it decodes.
 */
#include "platform/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace kv {

struct OggStream::File {
    OggVorbis_File vf{};
    int channels = 2;
};

std::unique_ptr<OggStream> OggStream::open(const std::string& path, std::string* why) {
    auto s = std::unique_ptr<OggStream>(new OggStream());
    s->f_ = std::make_unique<File>();
    if (ov_fopen(path.c_str(), &s->f_->vf) != 0) {
        // ov_fopen leaves nothing open when it fails, so f_ is emptied to keep the destructor from
        // calling ov_clear.
        s->f_.reset();
        if (why) *why = path + ": not an Ogg Vorbis file that can be read";
        return nullptr;
    }
    const vorbis_info* info = ov_info(&s->f_->vf, -1);
    if (!info || info->rate != Mixer::kRate || info->channels < 1 || info->channels > 2) {
        if (why) *why = path + ": music must be mono or stereo at 44100 Hz";
        return nullptr;
    }
    s->f_->channels = info->channels;
    return s;
}

OggStream::~OggStream() {
    if (f_) ov_clear(&f_->vf);
}

std::size_t OggStream::skip(std::size_t frames) {
    const std::int64_t at = ov_pcm_tell(&f_->vf), total = ov_pcm_total(&f_->vf, -1);
    if (at < 0 || total < 0) return Stream::skip(frames); // not seekable: read through
    // Frames already skipped count as used: at 1000 of 5000 with 3500 skipped, a request for 1024
    // yields 500.
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(total - at - skipped_, 0, std::int64_t(frames)));
    skipped_ += static_cast<std::int64_t>(n);
    return n;
}

std::size_t OggStream::read(float* out, std::size_t frames) {
    if (skipped_ > 0) {
        const std::int64_t to = ov_pcm_tell(&f_->vf) + skipped_;
        // skipped_ is kept here, so further reads also give 0 until rewind clears it.
        if (to >= ov_pcm_total(&f_->vf, -1)) return 0; // moved on to the end: nothing is left
        skipped_ = 0;
        if (ov_pcm_seek(&f_->vf, to) != 0) return 0;
    }
    std::size_t got = 0;
    while (got < frames) {
        float** pcm = nullptr;
        int section = 0;
        // The decoder may hand over fewer frames than asked, so the loop goes on until out is full
        // or the file ends.
        const int want = static_cast<int>(std::min<std::size_t>(frames - got, 4096));
        const long n = ov_read_float(&f_->vf, &pcm, want, &section);
        if (n == OV_HOLE) continue; // a damaged page: skip it
        if (n <= 0) break;
        // A mono file has only pcm[0], which then feeds both sides.
        const int right = f_->channels > 1 ? 1 : 0;
        for (long i = 0; i < n; ++i, ++got) {
            out[2 * got] = pcm[0][i];
            out[2 * got + 1] = pcm[right][i];
        }
    }
    return got;
}

bool OggStream::rewind() {
    skipped_ = 0;
    return ov_pcm_seek(&f_->vf, 0) == 0;
}

std::int64_t OggStream::frames() const { return ov_pcm_total(&f_->vf, -1); }

Pcm decode_ogg(const std::string& path, std::string* why) {
    Pcm pcm;
    auto s = OggStream::open(path, why);
    if (!s) return pcm;
    pcm.samples.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, s->frames())) * 2);
    // The read finishes before the resize, which then cuts off frames the decoder did not deliver.
    pcm.samples.resize(2 * s->read(pcm.samples.data(), pcm.frames()));
    return pcm;
}

} // namespace kv
