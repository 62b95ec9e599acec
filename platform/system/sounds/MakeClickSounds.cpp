// Writes the system's click sounds as WAV files (16-bit PCM, mono, 44.1 kHz) into the folder named
// by its one argument: 1123.wav, a key's short high click, and 1155.wav, the delete key's lower and
// longer one. The build runs it, so the sounds ship without binary files in the sources.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;

struct Click {
    const char* file;
    double seconds;       // length
    double decaySeconds;  // time for the loudness to fall to 1/e
    double highHertz;     // the bright partial
    double lowHertz;      // the body under it, at half the loudness
};

std::vector<std::int16_t> samples(const Click& click) {
    const int count = static_cast<int>(click.seconds * sampleRate);
    const int attack = sampleRate / 2000;  // half a millisecond, so the start does not pop
    std::vector<std::int16_t> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double rise = i < attack ? static_cast<double>(i) / attack : 1.0;
        const double envelope = 0.6 * rise * std::exp(-t / click.decaySeconds);
        const double wave = std::sin(2 * std::numbers::pi * click.highHertz * t) +
                            0.5 * std::sin(2 * std::numbers::pi * click.lowHertz * t);
        result[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(32767.0 * envelope * wave / 1.5));
    }
    return result;
}

void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

bool writeWave(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);              // size of the format chunk
    putLittleEndian(out, 1, 2);               // PCM
    putLittleEndian(out, 1, 2);               // mono
    putLittleEndian(out, sampleRate, 4);      // frames per second
    putLittleEndian(out, sampleRate * 2, 4);  // bytes per second
    putLittleEndian(out, 2, 2);               // bytes per frame
    putLittleEndian(out, 16, 2);              // bits per sample
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : pcm) {
        putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const Click clicks[] = {
        {"1123.wav", 0.030, 0.004, 2400, 1200},
        {"1155.wav", 0.045, 0.007, 1300, 650},
    };
    for (const Click& click : clicks) {
        if (!writeWave(folder / click.file, samples(click))) {
            std::fprintf(stderr, "cannot write %s\n", (folder / click.file).c_str());
            return 1;
        }
    }
    return 0;
}
