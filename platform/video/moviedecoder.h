#pragma once
//------------------------------------------------------------------------------
/**
    @class Platform::MovieDecoder
    Reads a movie file with libavformat and libavcodec: its picture frames
    one after the other as B, G, R, A bytes (top row first) with their times,
    and its whole sound track as interleaved stereo float at the mix rate.
    A missing, unreadable or broken file is an error with a message, never
    a stop; a movie without sound simply has none.
*/
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
class MovieDecoder
{
public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    /// opens a file for decoding; false with the reason in error
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const;
    int GetWidth() const;
    int GetHeight() const;
    /// seconds, 0 when the file does not say
    double GetDuration() const;
    /// the next picture into bgra (width * height * 4 bytes, the memory order of
    /// A8R8G8B8) and its time in
    /// seconds; false at the end of the movie or on a broken stream
    bool NextFrame(std::vector<unsigned char>& bgra, double& time);
    /// true once the last picture was handed out
    bool AtEnd() const;
    /// the whole sound track, decoded from the start (a second reader of the
    /// same file); false with the reason when there is none or it is broken
    bool DecodeSound(std::vector<float>& stereo, std::string& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string path;
};
} // namespace Platform
