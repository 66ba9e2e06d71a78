// Making every output first, so that a mistake in any source leaves the game folder untouched, then writing.
#include "tools/demodata/Runner.h"

#include "platform/text/ShiftJis.h"
#include "tools/demodata/LabelledPicture.h"
#include "tools/demodata/SourceText.h"
#include "tools/demodata/Stamp.h"
#include "tools/demodata/Tone.h"
#include "tools/pakmaker/PakMaker.h"
#include "tools/parallel/Parallel.h"
#include "tools/talkscript/TalkScript.h"

#include <algorithm>
#include <atomic>
#include <tuple>

namespace Tools::DemoData {

namespace fs = std::filesystem;

namespace {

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
             std::vector<Manifest::Cell>* cells, std::string* error) {
    const std::string where = (sources / kRecipeName).string() + ":" + std::to_string(line.line) + ": ";
    const std::string top = line.out.substr(0, line.out.find('/'));
    if (top == kManifestName) {
        *error = where + "\"" + top + "\" is the tool's own name";
        return false;
    }
    std::string source;
    const fs::path sourcePath = sources / line.source;
    if ((line.kind == Kind::Text || line.kind == Kind::Copy || line.kind == Kind::Talk) &&
        !ReadWholeFile(sourcePath, &source)) {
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
            DrawLabelledPicture(line.out, line.width, line.height, line.cols, line.rows, line.look);
        outputs->push_back({line.out, MakeBmp24(line.width, line.height, pixels)});
        if (line.alpha >= 0) {
            outputs->push_back({line.out.substr(0, line.out.size() - 4) + ".alp",
                                std::string(pixels.size(), static_cast<char>(line.alpha))});
        }
        for (int cell = 0; cell < line.cols * line.rows; ++cell) {
            cells->push_back({line.out, cell, CellFill(line.out, cell, line.look)});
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

// About the processor time a line takes, in bytes of picture drawn and packed: a second of sound on one
// channel takes about as long to encode as half a megabyte of picture.
double Cost(const RecipeLine& line) {
    constexpr double kSoundSecondCost = 500000.0;
    switch (line.kind) {
    case Kind::Picture:
        return static_cast<double>(line.width) * line.height * (line.alpha >= 0 ? 4 : 3);
    case Kind::Sound:
        return line.seconds * line.channels * kSoundSecondCost;
    default:
        return 0.0;
    }
}

// The order the lines' jobs start in: a pak's lines together, the costliest pak first, since its packing
// waits for its last line and then takes long; then by each line's own cost, so that no long job starts last.
std::vector<size_t> StartOrder(const std::vector<RecipeLine>& recipe,
                               const std::vector<const RecipeLine*>& pakOf) {
    std::vector<double> groupCost(recipe.size(), 0.0);
    std::vector<size_t> group(recipe.size());
    for (size_t i = 0; i < recipe.size(); ++i) {
        group[i] = pakOf[i] != nullptr ? static_cast<size_t>(pakOf[i] - recipe.data()) : i;
        groupCost[group[i]] += Cost(recipe[i]);
    }
    std::vector<size_t> order(recipe.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::tuple(groupCost[group[a]], group[a], Cost(recipe[a])) >
               std::tuple(groupCost[group[b]], group[b], Cost(recipe[b]));
    });
    return order;
}

} // namespace

bool MakeOutputs(const fs::path& sources, const std::vector<RecipeLine>& recipe, bool plain,
                 std::vector<Output>* outputs, Manifest* manifest, std::string* error) {
    struct Made {
        bool done = false;
        std::vector<Output> outputs;
        std::vector<Manifest::Cell> cells;
        std::string error;
    };
    std::vector<Made> made(recipe.size());
    // Each line's pak, and how many of its lines are still being made: the job that makes a pak's last
    // line packs it, while the other threads go on with the rest of the recipe.
    std::vector<const RecipeLine*> pakOf(recipe.size(), nullptr);
    std::vector<std::atomic<int>> waiting(recipe.size());
    const auto lineOf = [&](const RecipeLine* line) { return static_cast<size_t>(line - recipe.data()); };
    for (size_t i = 0; i < recipe.size(); ++i) {
        // A pak line has nothing to make; packing it may still fail.
        made[i].done = recipe[i].kind == Kind::Pak;
        if (!plain && recipe[i].kind != Kind::Pak && (pakOf[i] = PakOf(recipe, recipe[i].out)) != nullptr) {
            ++waiting[lineOf(pakOf[i])];
        }
    }
    const auto pack = [&](const RecipeLine* pak) {
        std::vector<PakMaker::FileToPack> files;
        for (size_t i = 0; i < recipe.size(); ++i) {
            if (pakOf[i] != pak) {
                continue;
            }
            if (!made[i].done) {
                return; // that line's own mistake is the one told
            }
            for (Output& output : made[i].outputs) {
                files.push_back(
                    {fs::path(output.path).lexically_relative(pak->out), std::move(output.bytes)});
            }
            made[i].outputs.clear();
        }
        Made& packed = made[lineOf(pak)];
        std::string bytes;
        if (!PakMaker::BuildFolderPak(std::move(files), &bytes, &packed.error)) {
            packed.done = false;
            packed.error = "cannot pack " + pak->out + ".pak: " + packed.error;
            return;
        }
        packed.outputs.push_back({pak->out + ".pak", std::move(bytes)});
    };
    const std::vector<size_t> order = StartOrder(recipe, pakOf);
    Parallel::ForEachIndex(order.size(), [&](size_t n) {
        const size_t i = order[n];
        if (recipe[i].kind == Kind::Pak) {
            return;
        }
        made[i].done = MakeOne(sources, recipe[i], &made[i].outputs, &made[i].cells, &made[i].error);
        if (pakOf[i] != nullptr && --waiting[lineOf(pakOf[i])] == 0) {
            pack(pakOf[i]);
        }
    });
    std::vector<Output> all;
    Manifest listed;
    for (size_t i = 0; i < recipe.size(); ++i) {
        // The first mistake in the recipe's order, as if the lines were made one by one; a pak that cannot be
        // packed only when every line was made.
        if (!made[i].done && recipe[i].kind != Kind::Pak) {
            *error = made[i].error;
            return false;
        }
    }
    for (size_t i = 0; i < recipe.size(); ++i) {
        if (!made[i].done) {
            *error = made[i].error;
            return false;
        }
        for (Output& output : made[i].outputs) {
            listed.files.push_back(output.path);
            all.push_back(std::move(output));
        }
        listed.cells.insert(listed.cells.end(), made[i].cells.begin(), made[i].cells.end());
    }
    *outputs = std::move(all);
    *manifest = std::move(listed);
    return true;
}

bool WriteGame(const fs::path& game, const std::vector<Output>& outputs, Manifest manifest,
               std::string* error) {
    if (!CheckGameFolder(game, error) || !RemoveEarlierOutput(game, error)) {
        return false;
    }
    for (const Output& output : outputs) {
        if (!WriteGameFile(game, output.path, output.bytes, error)) {
            return false;
        }
        manifest.hashes[output.path] = ContentHash(output.bytes);
    }
    return WriteGameFile(game, kManifestName, FormatManifest(manifest), error);
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Text conversion loads its code page module on first use: loaded now, it counts among the maker's files.
    Platform::Text::Utf8ToShiftJis("demodata");
    return Run(arguments, LoadedProgramFiles(), out, err);
}

int Run(const std::vector<std::string>& arguments, const std::vector<fs::path>& makerFiles, std::ostream& out,
        std::ostream& err) {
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
    if (!ReadWholeFile(sources / kRecipeName, &text)) {
        err << "demodata: cannot read " << (sources / kRecipeName).string() << "\n";
        return 1;
    }
    std::vector<RecipeLine> recipe;
    std::string error;
    if (!ReadRecipe(text, (sources / kRecipeName).string(), &recipe, &error)) {
        err << "demodata: " << error << "\n";
        return 1;
    }
    const std::string stamp = InputStamp(sources, text, recipe, plain, makerFiles);
    if (IsUpToDate(game, stamp)) {
        out << "demodata: " << game.string() << " is up to date\n";
        return 0;
    }
    std::vector<Output> outputs;
    Manifest manifest;
    if (!MakeOutputs(sources, recipe, plain, &outputs, &manifest, &error)) {
        err << "demodata: " << error << "\n";
        return 1;
    }
    manifest.made = stamp;
    if (!WriteGame(game, outputs, manifest, &error)) {
        err << "demodata: " << error << "\n";
        return 1;
    }
    out << "demodata: " << manifest.files.size() << " files written to " << game.string() << "\n";
    return 0;
}

} // namespace Tools::DemoData
