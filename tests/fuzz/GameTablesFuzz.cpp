// The game's own tables, each read from the input as its file: the first byte's low four bits choose the
// table (the question, tree and devil tables, the lamp patterns, the mind voices, the staff posts, the vote's
// behaviour, comment and base files, the replay list), its high four bits a heroine, level or pack; the rest
// is the file's text. Every table is read as its screen reads it, and what the screens look up in it must
// keep to the ranges they index with.
#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/sound/SoundEx.h"
#include "game/app/LightPattern.h"
#include "game/app/ScriptData.h"
#include "game/menus/PlayViewList.h"
#include "game/story/DevilScPieces.h"
#include "game/story/MindVoiceFile.h"
#include "game/story/QuestionFile.h"
#include "game/story/StaffFile.h"
#include "game/story/TreeData.h"
#include "game/story/VoteCommand.h"
#include "game/story/VoteCommentManager.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <filesystem>

namespace {

using CorvelFuzz::Check;
using QuonGameSDK4th::Base::Auxiliary::FormatString;

void ReadQuestions(int variant) {
    const int32_t level = variant % kQuestionLevels;
    CScriptData reader;
    LoadQuestionFile(reader, level);
    for (int32_t h = 0; h < kQuestionHeroines; ++h) {
        for (int r = 0; r < 3; ++r) {
            QuestionAnswerPanel(reader, h, level, r);
        }
    }
}

void ReadTree(int variant) {
    CScriptData file;
    const int h = variant % kTreeHeroineCount;
    for (int level = 0; level < kTreeLevelCount; ++level) {
        const TreeLevelShape shape = LoadTreeLevel(file, h, level);
        const std::optional<int32_t> unbuildable = UnbuildableRankCount(shape);
        for (int32_t num : shape.num) {
            Check(TreeSlotCount(num) >= 0 && TreeSlotCount(num) <= kTreeNodeSlots);
            Check(unbuildable.has_value() || (num >= 0 && num <= kTreeNodeSlots));
        }
        for (int n = 0; n < kTreeRouteCount; ++n) {
            TreeRoutePos(n, shape.routeColumn[static_cast<size_t>(n)]);
        }
    }
}

void ReadDevilPieces(int variant) {
    const int32_t heroine = variant % kDevilScHeroines;
    CScriptData reader;
    LoadDevilScParameters(&reader, heroine);
    for (int32_t stage = 0; stage <= 16; ++stage) {
        ReadDevilScParameters(reader, stage);
        for (const DevilScPiece& piece : DevilScPieces(heroine, stage)) {
            Check(piece.heroine == heroine && piece.stage == stage);
        }
    }
}

// The patterns played for a few hundred frames from a lamp level the variant picks.
void PlayLightPatterns(int variant) {
    CLightFlicker flicker;
    flicker.GetPatterns() = ReadLightPatterns();
    flicker.Reset(variant * 17);
    QuonGameSDK4th::Base::Sound::CSoundEx buzz;
    for (int frame = 0; frame < 300; ++frame) {
        flicker.Update(&buzz);
        const int32_t phase = flicker.GetPhase();
        Check(phase >= CLightFlicker::kChoose && phase <= CLightFlicker::kWait);
    }
}

// The first block of an id gives its lines.
template <typename Block>
const Block& FirstOfId(const std::vector<Block>& blocks, const Block& block) {
    return *std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.id == block.id; });
}

void ReadMindVoices(int variant) {
    const bool interrogation = variant % 2 == 0;
    const std::vector<MindVoiceBlock> blocks =
        ReadMindVoiceFile(interrogation ? "cfg\\mind_syu.ini" : "cfg\\mind.ini");
    for (const MindVoiceBlock& block : blocks) {
        for (int32_t heroine = 0; heroine < 3; ++heroine) {
            const auto lines = SelectMindVoiceLines(blocks, heroine, block.id, variant / 2, interrogation);
            Check(lines.size() <= FirstOfId(blocks, block).lines.size());
        }
    }
}

void ReadStaffPosts() {
    std::vector<BBSPost> posts;
    ReadStaffFile("cfg\\staff1.ini", &posts);
    int pictures = 0;
    for (const BBSPost& post : posts) {
        Check(post.lines.size() <= BBSPost::kMaxLines);
        pictures +=
            static_cast<int>(std::count_if(post.lines.begin(), post.lines.end(), [](const BBSPostLine& line) {
                return line.kind == BBSPostLine::kPicture;
            }));
    }
    Check(CountStaffPictures(posts) == pictures);
}

void ReadVoteBehaviour() {
    for (const VoteCommand& command : ReadVoteCommands("cfg\\vote_behavior.txt")) {
        Check(command.heroine >= 0 && command.heroine <= 2);
    }
}

// Every block selected in turn: its order is each of its lines once.
void ReadVoteComments() {
    CVoteCommentManager comments;
    comments.Load("cfg\\vote_comment.txt");
    for (const VoteCommentBlock& block : comments.GetBlocks()) {
        comments.SelectBlock(block.id);
        std::vector<int32_t> order = comments.GetOrder();
        std::sort(order.begin(), order.end());
        Check(order.size() == FirstOfId(comments.GetBlocks(), block).lines.size());
        for (size_t i = 0; i < order.size(); ++i) {
            Check(order[i] == static_cast<int32_t>(i));
        }
    }
}

// The keys the vote reads of its base file.
void ReadVoteBase() {
    CScriptData base;
    base.Load("cfg\\vote_base.ini");
    for (int vote = 1; vote <= 5; ++vote) {
        base.GetInt(FormatString("AllTime%02d", vote));
        base.GetInt(FormatString("ElectedNum%02d", vote));
        base.GetString(FormatString("BehaviorFile%02d", vote));
        base.GetString(FormatString("CommentFile%02d", vote));
    }
    base.GetInt("ElectedNum04_2");
}

void ReadReplayList(int variant) {
    CPlayViewList list;
    list.Load(CPlayViewList::FileName(variant % 4));
    const QuonGameSDK4th::GameLibrary::CScriptReadChecker marks;
    for (int category = 0; category < CPlayViewList::kCategoryCount; ++category) {
        const int count = list.GetEntryCount(category);
        for (int n = 0; n < count; ++n) {
            const PlayViewEntry* entry = list.GetEntry(category, n);
            Check(entry != nullptr);
            Check(!CPlayViewList::IsUnlocked(*entry, marks));
        }
        Check(list.GetEntry(category, count) == nullptr && list.GetEntry(category, -1) == nullptr);
    }
}

// The file each table is read from, by the table's number.
std::string FileOf(int table, int variant) {
    switch (table) {
    case 0:
        return FormatString("cfg/question_%02d.ini", variant % kQuestionLevels + 1);
    case 1:
        return QuonGameSDK4th::Base::Auxiliary::BackslashToSlash(TreeFileName(variant % kTreeHeroineCount));
    case 2:
        return QuonGameSDK4th::Base::Auxiliary::BackslashToSlash(
            DevilScParameterFile(variant % kDevilScHeroines));
    case 3:
        return "cfg/light_info.ini";
    case 4:
        return variant % 2 == 0 ? "cfg/mind_syu.ini" : "cfg/mind.ini";
    case 5:
        return "cfg/staff1.ini";
    case 6:
        return "cfg/vote_behavior.txt";
    case 7:
        return "cfg/vote_comment.txt";
    case 8:
        return "cfg/vote_base.ini";
    default:
        return QuonGameSDK4th::Base::Auxiliary::BackslashToSlash(CPlayViewList::FileName(variant % 4));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int table = (data[0] & 15) % 10;
    const int variant = data[0] >> 4;
    for (const char* folder : {"cfg", "sys_1/cfg", "sys_2/cfg"}) {
        CorvelFuzz::EmptyFolder(CorvelFuzz::Folder().Host() / folder);
    }
    CorvelFuzz::Folder().Write(FileOf(table, variant), CorvelFuzz::AsString(data + 1, size - 1));
    const CorvelTest::CurrentFolder current(CorvelFuzz::Folder().Host());
    switch (table) {
    case 0:
        ReadQuestions(variant);
        break;
    case 1:
        ReadTree(variant);
        break;
    case 2:
        ReadDevilPieces(variant);
        break;
    case 3:
        PlayLightPatterns(variant);
        break;
    case 4:
        ReadMindVoices(variant);
        break;
    case 5:
        ReadStaffPosts();
        break;
    case 6:
        ReadVoteBehaviour();
        break;
    case 7:
        ReadVoteComments();
        break;
    case 8:
        ReadVoteBase();
        break;
    default:
        ReadReplayList(variant);
        break;
    }
    return 0;
}
