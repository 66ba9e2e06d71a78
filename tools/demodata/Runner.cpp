// Making every output first, so that a mistake in any source leaves the game folder untouched, then writing.
#include "tools/demodata/Runner.h"

#include "tools/demodata/LabelledPicture.h"
#include "tools/demodata/SourceText.h"
#include "tools/demodata/Tone.h"
#include "tools/pakmaker/PakMaker.h"
#include "tools/talkscript/TalkScript.h"

#include <fstream>

namespace Tools::DemoData {

namespace fs = std::filesystem;

namespace {

bool ReadSource(const fs::path& path, std::string* bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The pak folder a path lies in, or null.
const RecipeLine* PakOf(const std::vector<RecipeLine>& recipe, const std::string& path) {
    for (const RecipeLine& line : recipe) {
        if (line.kind == Kind::Pak && Below(path, line.out)) {
            return &line;
        }
    }
    return nullptr;
}

bool MakeOne(const fs::path& sources, const RecipeLine& line, std::vector<Output>* outputs,
             Manifest* manifest, std::string* error) {
    const std::string where = (sources / kRecipeName).string() + ":" + std::to_string(line.line) + ": ";
    std::string source;
    const fs::path sourcePath = sources / line.source;
    if ((line.kind == Kind::Text || line.kind == Kind::Copy || line.kind == Kind::Talk) &&
        !ReadSource(sourcePath, &source)) {
        *error = where + "cannot read source \"" + line.source + "\"";
        return false;
    }
    switch (line.kind) {
    case Kind::Text: {
        std::string bytes;
        if (!ToShiftJisText(source, sourcePath.string(), &bytes, error)) {
            return false;
        }
        outputs->push_back({line.out, std::move(bytes)});
        return true;
    }
    case Kind::Copy:
        outputs->push_back({line.out, std::move(source)});
        return true;
    case Kind::Talk: {
        std::string bytes;
        if (!TalkScript::Compile(source, sourcePath.string(), &bytes, error)) {
            return false;
        }
        outputs->push_back({line.out, std::move(bytes)});
        return true;
    }
    case Kind::Picture: {
        const std::vector<uint32_t> pixels =
            DrawLabelledPicture(line.out, line.width, line.height, line.cols, line.rows);
        outputs->push_back({line.out, MakeBmp24(line.width, line.height, pixels)});
        if (line.alpha >= 0) {
            outputs->push_back({line.out.substr(0, line.out.size() - 4) + ".alp",
                                std::string(pixels.size(), static_cast<char>(line.alpha))});
        }
        for (int cell = 0; cell < line.cols * line.rows; ++cell) {
            manifest->cells.push_back({line.out, cell, CellColour(line.out, cell)});
        }
        return true;
    }
    case Kind::Sound: {
        std::string bytes = MakeToneOgg(line.seconds, line.hz, line.channels);
        if (bytes.empty()) {
            *error = where + "the encoder refuses this sound";
            return false;
        }
        outputs->push_back({line.out, std::move(bytes)});
        return true;
    }
    case Kind::Pak:
        return true;
    }
    return true;
}

} // namespace

bool MakeOutputs(const fs::path& sources, const std::vector<RecipeLine>& recipe, bool plain,
                 std::vector<Output>* outputs, Manifest* manifest, std::string* error) {
    std::vector<Output> made;
    Manifest listed;
    for (const RecipeLine& line : recipe) {
        const std::string where = (sources / kRecipeName).string() + ":" + std::to_string(line.line) + ": ";
        const std::string top = line.out.substr(0, line.out.find('/'));
        if (top == kManifestName || top == kStagingName) {
            *error = where + "\"" + top + "\" is the tool's own name";
            return false;
        }
        const size_t first = made.size();
        if (!MakeOne(sources, line, &made, &listed, error)) {
            return false;
        }
        if (line.kind == Kind::Pak && !plain) {
            listed.files.push_back(line.out + ".pak");
        }
        for (size_t i = first; i < made.size(); ++i) {
            if (plain || PakOf(recipe, made[i].path) == nullptr) {
                listed.files.push_back(made[i].path);
            }
        }
    }
    *outputs = std::move(made);
    *manifest = std::move(listed);
    return true;
}

bool WriteGame(const fs::path& game, const std::vector<RecipeLine>& recipe, bool plain,
               const std::vector<Output>& outputs, const Manifest& manifest, std::string* error) {
    if (!CheckGameFolder(game, error) || !RemoveEarlierOutput(game, error)) {
        return false;
    }
    const fs::path staging = game / kStagingName;
    for (const Output& output : outputs) {
        const bool packed = !plain && PakOf(recipe, output.path) != nullptr;
        if (!WriteGameFile(packed ? staging : game, output.path, output.bytes, error)) {
            return false;
        }
    }
    if (!plain) {
        for (const RecipeLine& line : recipe) {
            if (line.kind == Kind::Pak &&
                !PakMaker::PackFolder(staging / line.out, game / (line.out + ".pak"), error)) {
                return false;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(staging, ec);
    return WriteGameFile(game, kManifestName, FormatManifest(manifest), error);
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::vector<std::string> folders;
    bool plain = false;
    for (const std::string& argument : arguments) {
        if (argument == "--plain") {
            plain = true;
        } else {
            folders.push_back(argument);
        }
    }
    if (folders.size() != 2) {
        err << "usage: demodata <sources-folder> <game-folder> [--plain]\n";
        return 2;
    }
    const fs::path sources = folders[0];
    const fs::path game = folders[1];
    std::string text;
    if (!ReadSource(sources / kRecipeName, &text)) {
        err << "demodata: cannot read " << (sources / kRecipeName).string() << "\n";
        return 1;
    }
    std::vector<RecipeLine> recipe;
    std::vector<Output> outputs;
    Manifest manifest;
    std::string error;
    if (!ReadRecipe(text, (sources / kRecipeName).string(), &recipe, &error) ||
        !MakeOutputs(sources, recipe, plain, &outputs, &manifest, &error) ||
        !WriteGame(game, recipe, plain, outputs, manifest, &error)) {
        err << "demodata: " << error << "\n";
        return 1;
    }
    out << "demodata: " << manifest.files.size() << " files written to " << game.string() << "\n";
    return 0;
}

} // namespace Tools::DemoData
