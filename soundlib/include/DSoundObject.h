#pragma once
#include <memory>
#include <string>
#include <vector>

class CSoundPlayer;

// Warbler builds everything hidden but its public classes.
#define WARBLER_API __attribute__((visibility("default")))

// One sound, decoded whole into memory and played through an SDL audio
// device on the device's own callback thread. Subclasses decide which kind
// of file they accept and read the file's own format values.
//
// Results are 0 for success and -1 for failure; nothing throws.
class WARBLER_API CDSoundObject {
public:
    virtual ~CDSoundObject();
    CDSoundObject(const CDSoundObject&) = delete;
    CDSoundObject& operator=(const CDSoundObject&) = delete;

    // Prepares the audio subsystem. The window handle is not needed on this
    // platform. Fails when no audio driver can be started.
    virtual int Init(void* windowHandle);
    // Reads and decodes the whole file; the file may be deleted afterwards.
    // The wide path is narrowed in the current locale, else as UTF-8.
    virtual int LoadFile(const std::wstring& path);
    // A sound is loaded.
    virtual bool IsReady();
    // Starts or resumes; from the end of the sound it starts over.
    virtual int Play();
    // Holds the position; does nothing when not playing.
    virtual int Pause();
    // Stops and rewinds to the start.
    virtual int Stop();
    virtual bool IsPlaying();
    // Length in seconds; 0 when nothing is loaded.
    virtual double Duration();
    // Hundredths of a decibel: 0 is full volume, -10000 silence.
    virtual void SetVolume(long volume);
    // Milliseconds from the start; beyond the end means the end.
    virtual int SetPlayPos(unsigned int ms);

    // The file's own format values; 0 when nothing is loaded.
    virtual int GetFormatTag();
    virtual int GetChannels();
    virtual int GetSamples();
    virtual int GetBPS();
    virtual int GetBlockAlign();
    virtual int GetABPS();

    // As LoadFile, for a path already in the local 8-bit encoding.
    int LoadLocalFile(const std::string& path);
    // As LoadFile, for the file's bytes already in memory (an archive entry).
    int LoadBytes(const std::vector<unsigned char>& bytes);
    // Why the last LoadFile, Init or Play failed; empty after success.
    const std::string& LastError() const { return lastError; }
    // Current position in milliseconds.
    unsigned int GetPlayPos();
    // Decoded frames, one sample per channel each.
    size_t GetFrameCount() const { return frameCount; }

    // Linear gain for a SetVolume value: 10^(volume/2000), 0 at -10000.
    static double VolumeGain(long volume);

    // The format values of a wave header, as the getters report them.
    struct WaveFormat_t {
        int formatTag = 0;
        int channels = 0;
        int samplesPerSec = 0;
        int bitsPerSample = 0;
        int blockAlign = 0;
        int avgBytesPerSec = 0;
    };

protected:
    CDSoundObject();

    enum class Container { Wave, Mpeg };
    // The decoder container this class plays.
    virtual Container Kind() const = 0;
    // Checks that the bytes are a complete file of this class's kind and
    // reads its own format values. Returns 0, or -1 with a reason in error.
    virtual int ReadFormat(const std::vector<unsigned char>& file, WaveFormat_t& format, std::string& error) = 0;

private:
    int Fail(const std::string& reason);
    void Unload();

    std::unique_ptr<CSoundPlayer> player;
    WaveFormat_t format;
    size_t frameCount = 0;
    int decodedRate = 0;
    int decodedChannels = 0;
    long volume = 0;
    std::string lastError;
};
