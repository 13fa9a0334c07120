//------------------------------------------------------------------------------
//  moviedecoder.cc
//------------------------------------------------------------------------------
#include "platform/video/moviedecoder.h"
#include "platform/audio/audiodevice.h"
#include "platform/file/file.h"
#include <cerrno>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Platform
{
namespace
{
/// pictures larger than this are refused (a lying header never allocates gigabytes)
const int MaxSide = 8192;
/// the longest sound track decoded at once: 20 minutes
const size_t MaxSoundFrames = (size_t)AudioDevice::SampleRate * 60 * 20;

std::string
AvError(int code)
{
    char buf[256];
    av_strerror(code, buf, sizeof(buf));
    return buf;
}

/// libavformat reads through the platform's opener, which refuses what is
/// no regular file before anything waits on it
int
ReadPacket(void* opaque, uint8_t* buf, int size)
{
    // libavformat expects its own code at the end of the file, not a count of 0.
    int64_t n = FileRead((FileHandle*)opaque, buf, size);
    return n < 0 ? AVERROR(EIO) : (0 == n ? AVERROR_EOF : (int)n);
}

int64_t
SeekFile(void* opaque, int64_t offset, int whence)
{
    FileHandle* h = (FileHandle*)opaque;
    // A question for the size, not a move: the read position stays as it is.
    if (whence & AVSEEK_SIZE)
    {
        return FileSize(h);
    }
    // The force flag is only a hint and would spoil the comparisons below.
    whence &= ~AVSEEK_FORCE;
    int origin = (SEEK_CUR == whence) ? FileSeekCurrent : (SEEK_END == whence ? FileSeekEnd : FileSeekBegin);
    // The callback has to answer with the new absolute position, not with the offset it was given.
    return FileSeek(h, offset, origin) ? FileTell(h) : AVERROR(EINVAL);
}

/// the containers of the game's movies (AVI, Matroska and WebM) and of a
/// ".wmv" file (ASF); the others would open further files or URLs by the
/// names they hold (a playlist, a list of files, an image sequence)
const char* const Containers = "asf,avi,matroska,webm";

/// a demuxer opens nothing beside the file it was handed
int
RefuseNestedOpen(AVFormatContext*, AVIOContext** pb, const char*, int, AVDictionary**)
{
    *pb = nullptr;
    return AVERROR(EPERM);
}

// The counterpart of RefuseNestedOpen in the format context; a null context counts as closed.
int
CloseNested(AVFormatContext*, AVIOContext* pb)
{
    return pb ? avio_close(pb) : 0;
}

/// one stream of a file and its decoder
struct StreamReader
{
    // The members are listed in the order Open makes them, each resting on earlier ones. The
    // reader owns them all, and the destructor releases them in reverse.
    FileHandle* file = nullptr;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    // Set once the decoder has been told that no more packets come.
    bool flushed = false;

    ~StreamReader()
    {
        av_frame_free(&this->frame);
        av_packet_free(&this->packet);
        avcodec_free_context(&this->codec);
        // Null when Open did not get that far, or when avformat_open_input failed, which frees the
        // context itself.
        if (this->format)
        {
            avformat_close_input(&this->format);
        }
        if (this->io)
        {
            // The buffer is freed through the context because libavformat may have replaced the
            // one Open allocated.
            av_freep(&this->io->buffer);
            avio_context_free(&this->io);
        }
        FileClose(this->file);
    }

    // Goes from file to I/O context, container, stream and decoder, stopping at the first failure
    // with a text in error. A failed call leaves its partial work to the destructor. Call it once
    // per reader, as members are set without releasing earlier values.
    bool Open(const std::string& path, AVMediaType type, std::string& error)
    {
        // This setting holds for libavutil's logging in the whole process, not just for this
        // reader.
        av_log_set_level(AV_LOG_QUIET);
        this->file = FileOpen(path.c_str(), FileReadAccess, FileSequential);
        if (!this->file)
        {
            // what is there but no regular file reads as a damaged movie
            error = AvError(IsNoRegularFile(errno) ? AVERROR_INVALIDDATA : AVERROR(errno));
            return false;
        }
        const int bufferSize = 32768;
        unsigned char* buffer = (unsigned char*)av_malloc(bufferSize);
        if (buffer)
        {
            this->io = avio_alloc_context(buffer, bufferSize, 0, this->file, ReadPacket, nullptr, SeekFile);
        }
        this->format = this->io ? avformat_alloc_context() : nullptr;
        if (!this->format)
        {
            if (!this->io)
            {
                // Until an I/O context exists nothing owns the buffer, so it is freed by hand.
                av_free(buffer);
            }
            error = "out of memory";
            return false;
        }
        this->format->pb = this->io;
        // closing the format never closes the reader's own context
        this->format->flags |= AVFMT_FLAG_CUSTOM_IO;
        this->format->io_open = RefuseNestedOpen;
        this->format->io_close2 = CloseNested;
        // The format context frees this string when it is closed, hence the copy.
        this->format->format_whitelist = av_strdup(Containers);
        // the name still guides the probe; nothing opens it. A container
        // that is not one of the movies' reads as a damaged movie
        const AVInputFormat* container = nullptr;
        // Probing puts the bytes it read back into the I/O context, so the demuxer still starts at
        // the beginning.
        int r = av_probe_input_buffer2(this->io, &container, path.c_str(), nullptr, 0, 0);
        // A demuxer's name may itself be a list, such as "matroska,webm"; one common entry is
        // enough.
        if (r >= 0 && (!container || av_match_list(container->name, Containers, ',') <= 0))
        {
            r = AVERROR_INVALIDDATA;
        }
        if (r >= 0)
        {
            r = avformat_open_input(&this->format, path.c_str(), container, nullptr);
        }
        if (r < 0)
        {
            error = AvError(r);
            return false;
        }
        // Some containers tell little in their header, so this reads ahead for the missing stream
        // parameters. The packets read are kept for av_read_frame.
        r = avformat_find_stream_info(this->format, nullptr);
        if (r < 0)
        {
            error = "no stream information: " + AvError(r);
            return false;
        }
        const AVCodec* decoder = nullptr;
        // Picks one stream of the wanted type and also gives the decoder for it.
        this->stream = av_find_best_stream(this->format, type, -1, -1, &decoder, 0);
        if (this->stream < 0 || !decoder)
        {
            error = (AVMEDIA_TYPE_VIDEO == type) ? "no picture stream that can be decoded"
                                                  : "no sound stream that can be decoded";
            return false;
        }
        this->codec = avcodec_alloc_context3(decoder);
        this->packet = av_packet_alloc();
        this->frame = av_frame_alloc();
        if (!this->codec || !this->packet || !this->frame)
        {
            error = "out of memory";
            return false;
        }
        // Decoders need the container's parameters, such as picture size and extra data, before
        // they are opened.
        r = avcodec_parameters_to_context(this->codec, this->format->streams[this->stream]->codecpar);
        if (r >= 0)
        {
            r = avcodec_open2(this->codec, decoder, nullptr);
        }
        if (r < 0)
        {
            error = "cannot open the decoder: " + AvError(r);
            return false;
        }
        return true;
    }

    // Seconds per timestamp unit: with a time base of 1/1000, a timestamp of 40 is 0.04 s.
    double TimeBase() const { return av_q2d(this->format->streams[this->stream]->time_base); }

    /// 1: a frame is in `frame`; 0: the end; -1: a broken stream
    int Next()
    {
        // Asks the decoder first and feeds it one packet only when it wants more. A packet may
        // give no frame or several, so packets and frames are not counted against each other.
        for (;;)
        {
            int r = avcodec_receive_frame(this->codec, this->frame);
            if (0 == r)
            {
                return 1;
            }
            if (AVERROR_EOF == r)
            {
                return 0;
            }
            if (AVERROR(EAGAIN) != r)
            {
                return -1;
            }
            // A drained decoder that still asks for input has nothing more to give.
            if (this->flushed)
            {
                return 0;
            }
            // feed the decoder the next packet of its stream
            for (;;)
            {
                r = av_read_frame(this->format, this->packet);
                if (r < 0)
                {
                    // The null packet makes the decoder hand out the frames it holds back for
                    // reordering. Any read failure counts as the end here, so a truncated file
                    // still plays up to its cut.
                    avcodec_send_packet(this->codec, nullptr);
                    this->flushed = true;
                    break;
                }
                if (this->packet->stream_index != this->stream)
                {
                    // Packets of other streams are dropped, and their data has to be released
                    // before the packet is used again.
                    av_packet_unref(this->packet);
                    continue;
                }
                r = avcodec_send_packet(this->codec, this->packet);
                av_packet_unref(this->packet);
                // A damaged packet does not end the stream; decoding goes on with the next one.
                if (r < 0 && AVERROR(EAGAIN) != r && AVERROR_INVALIDDATA != r)
                {
                    return -1;
                }
                break;
            }
        }
    }
};
} // namespace

// All state of one open movie. Open builds it completely before handing it to the decoder, and
// Close drops it in one step.
struct MovieDecoder::Impl
{
    StreamReader video;
    SwsContext* scaler = nullptr;
    int width = 0;
    int height = 0;
    double duration = 0.0;
    // The time of the last picture, from which NextFrame continues when a picture has no
    // timestamp. If the first has none, -1 + 0.04 is below zero and becomes 0; the next such
    // picture gets 0.04.
    double lastTime = -1.0;
    // Seconds between pictures, kept at this value when the stream gives no average rate.
    double frameStep = 0.04;
    bool atEnd = false;

    ~Impl() { sws_freeContext(this->scaler); }
};

//------------------------------------------------------------------------------
MovieDecoder::MovieDecoder() {}

//------------------------------------------------------------------------------
MovieDecoder::~MovieDecoder() {}

//------------------------------------------------------------------------------
bool
MovieDecoder::Open(const std::string& file, std::string& error)
{
    // The old movie goes first, so a failed Open leaves the decoder closed, not on the earlier
    // file.
    this->Close();
    std::unique_ptr<Impl> m(new Impl);
    if (!m->video.Open(file, AVMEDIA_TYPE_VIDEO, error))
    {
        return false;
    }
    m->width = m->video.codec->width;
    m->height = m->video.codec->height;
    // NextFrame multiplies these into its buffer size: at the limit 8192 x 8192 x 4 bytes, or 256
    // MiB.
    if (m->width <= 0 || m->height <= 0 || m->width > MaxSide || m->height > MaxSide)
    {
        error = "picture size out of range";
        return false;
    }
    // Counted in microseconds: 12500000 is 12.5 s. An unknown duration is negative and leaves 0.
    if (m->video.format->duration > 0)
    {
        m->duration = (double)m->video.format->duration / AV_TIME_BASE;
    }
    AVRational rate = m->video.format->streams[m->video.stream]->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0)
    {
        // The rate turned over is the step: 30000/1001 pictures a second give about 0.0334 s.
        m->frameStep = av_q2d(av_inv_q(rate));
    }
    this->impl = std::move(m);
    // DecodeSound opens the file again by this path.
    this->path = file;
    return true;
}

//------------------------------------------------------------------------------
void
MovieDecoder::Close()
{
    this->impl.reset();
    this->path.clear();
}

bool MovieDecoder::IsOpen() const { return (bool)this->impl; }
int MovieDecoder::GetWidth() const { return this->impl ? this->impl->width : 0; }
int MovieDecoder::GetHeight() const { return this->impl ? this->impl->height : 0; }
double MovieDecoder::GetDuration() const { return this->impl ? this->impl->duration : 0.0; }
// A closed decoder counts as at its end, so a loop that waits for the end also stops without a
// movie.
bool MovieDecoder::AtEnd() const { return !this->impl || this->impl->atEnd; }

//------------------------------------------------------------------------------
bool
MovieDecoder::NextFrame(std::vector<unsigned char>& rgba, double& time)
{
    if (!this->impl || this->impl->atEnd)
    {
        return false;
    }
    Impl& m = *this->impl;
    int r = m.video.Next();
    // The end and a broken stream are treated alike: playback stops, and later calls return false
    // at once.
    if (r <= 0)
    {
        m.atEnd = true;
        return false;
    }
    AVFrame* f = m.video.frame;
    // a stream whose picture size changes on the way is scaled to the first size
    m.scaler = sws_getCachedContext(m.scaler, f->width, f->height, (AVPixelFormat)f->format, m.width, m.height,
                                    AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    // There is no scaler when the picture's pixel format cannot be converted; the movie ends then.
    if (!m.scaler || f->width <= 0 || f->height <= 0)
    {
        m.atEnd = true;
        return false;
    }
    // The bytes of each pixel are blue, green, red, alpha, whatever the parameter's name suggests.
    // Rows follow without padding: 640 x 480 takes 2560 bytes a row and 1228800 in all.
    rgba.resize((size_t)m.width * (size_t)m.height * 4);
    uint8_t* dst[4] = { rgba.data(), nullptr, nullptr, nullptr };
    int dstStride[4] = { m.width * 4, 0, 0, 0 };
    sws_scale(m.scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
    int64_t pts = f->best_effort_timestamp;
    time = (AV_NOPTS_VALUE != pts) ? (double)pts * m.video.TimeBase() : m.lastTime + m.frameStep;
    // Streams may begin with timestamps below zero; callers get times from 0 on.
    if (time < 0.0)
    {
        time = 0.0;
    }
    m.lastTime = time;
    // Gives up the reference to the picture's buffers once the pixels have been copied out.
    av_frame_unref(f);
    return true;
}

//------------------------------------------------------------------------------
bool
MovieDecoder::DecodeSound(std::vector<float>& stereo, std::string& error) const
{
    // Works with a reader of its own, so the picture stream keeps its position and the sound can
    // be decoded while the movie plays. The whole track is put into memory as interleaved stereo.
    stereo.clear();
    if (this->path.empty())
    {
        error = "no movie open";
        return false;
    }
    StreamReader sound;
    if (!sound.Open(this->path, AVMEDIA_TYPE_AUDIO, error))
    {
        return false;
    }
    AVChannelLayout in;
    // The resampler needs to know which channel is which. With only a count, the usual layout for
    // that count is taken; with no count, stereo.
    if (AV_CHANNEL_ORDER_UNSPEC == sound.codec->ch_layout.order || 0 == sound.codec->ch_layout.nb_channels)
    {
        av_channel_layout_default(&in, sound.codec->ch_layout.nb_channels > 0 ? sound.codec->ch_layout.nb_channels : 2);
    }
    else if (av_channel_layout_copy(&in, &sound.codec->ch_layout) < 0)
    {
        error = "unusable channel layout";
        return false;
    }
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    int r = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, AudioDevice::SampleRate, &in, sound.codec->sample_fmt,
                                sound.codec->sample_rate, 0, nullptr);
    // The resampler holds its own copy of the layout by now.
    av_channel_layout_uninit(&in);
    if (r < 0 || !swr || swr_init(swr) < 0)
    {
        swr_free(&swr);
        error = "unusable sound format";
        return false;
    }
    bool ok = true;
    // Appends one block of converted sound. swr_get_out_samples gives an upper bound in samples
    // per channel, so the vector grows to that and is then cut to what came out: room for 1100 and
    // 1024 received means 2200 floats added and 2048 kept.
    auto convert = [&](const uint8_t** data, int samples) {
        int room = swr_get_out_samples(swr, samples);
        if (room <= 0)
        {
            return;
        }
        size_t at = stereo.size();
        stereo.resize(at + (size_t)room * 2);
        // Taken after the resize, which may have moved the data.
        uint8_t* dst = (uint8_t*)(stereo.data() + at);
        int got = swr_convert(swr, &dst, room, data, samples);
        stereo.resize(at + (size_t)(got > 0 ? got : 0) * 2);
    };
    for (;;)
    {
        r = sound.Next();
        if (r < 0)
        {
            error = "broken sound stream";
            ok = false;
            break;
        }
        if (0 == r)
        {
            break;
        }
        // Planar sound has one pointer per channel, and extended_data holds them all even beyond
        // the eight that fit in data.
        convert((const uint8_t**)sound.frame->extended_data, sound.frame->nb_samples);
        av_frame_unref(sound.frame);
        // Two floats make one frame. Checking after each block stops an overlong track early
        // instead of decoding it whole.
        if (stereo.size() / 2 > MaxSoundFrames)
        {
            error = "sound track too long";
            ok = false;
            break;
        }
    }
    if (ok)
    {
        // Rate conversion holds some samples back; a call without input brings out this tail.
        convert(nullptr, 0);
    }
    swr_free(&swr);
    if (!ok)
    {
        // A failure hands out no partial track.
        stereo.clear();
    }
    return ok;
}
} // namespace Platform
