/*
 * Parses a vote behaviour script into a list of commands, one for each line the reader returns. A
 * single VoteCommand is refilled line after line and copied into the list, which is how an unknown
 * word inherits the earlier value. The command word is looked up before ReadArguments, because it
 * decides what the fields from index 3 on mean. Frames are neither sorted nor checked here.
 */
#include "game/story/VoteCommand.h"

#include "engine/base/auxiliary/StringHelpers.h"
#include "engine/base/file/ScriptReader.h"

namespace {

using QuonGameSDK4th::Base::Auxiliary::StringToFloat;
using QuonGameSDK4th::Base::Auxiliary::StringToInt;

// The highest index read is 10, the second text of a message.
constexpr int kFields = 15;

// A script word and its number. The match is exact, so "fade" does not find "FADE".
struct Word {
    const char* text;
    int32_t value;
};

const Word kHeroines[] = {{"TVL", 0}, {"KLN", 1}, {"PSR", 2}};
const Word kCommands[] = {
    {"up_move", VoteCommand::kUpMove},           {"down_move", VoteCommand::kDownMove},
    {"fall_move", VoteCommand::kFallMove},       {"coffin_swing", VoteCommand::kCoffinSwing},
    {"coffin_shake", VoteCommand::kCoffinShake}, {"face", VoteCommand::kFace},
    {"face_shake", VoteCommand::kFaceShake},     {"message", VoteCommand::kMessage},
    {"msg_shake", VoteCommand::kMsgShake},       {"comment", VoteCommand::kComment},
    {"com_stop", VoteCommand::kComStop},         {"se_shake", VoteCommand::kSeShake},
    {"se_stop", VoteCommand::kSeStop},           {"end", VoteCommand::kEnd},
};
const Word kHeights[] = {{"H", 0}, {"M", 1}, {"L", 2}};
const Word kShakeModes[] = {{"S_X", 0}, {"S_R", 1}};
const Word kPositions[] = {{"RT", 0}, {"T", 1}, {"LT", 2}, {"LB", 3}, {"B", 4}, {"RB", 5}};
const Word kStyles[] = {{"N", 0}, {"S", 1}};
const Word kAppearances[] = {{"FADE", 0}, {"POP", 1}};
const Word kRepeats[] = {{"LOOP", 1}, {"SINGLE", 0}};

// Leaves the value alone when the word is not in the table.
template <size_t N>
void Lookup(const Word (&table)[N], const std::string& field, int32_t* value) {
    for (const Word& word : table) {
        if (field == word.text) {
            *value = word.value;
            return;
        }
    }
}

// The arguments of the line's command; keyword fields keep what the line before left in them.
void ReadArguments(const std::string* f, VoteCommand* c) {
    // The copy is taken before the slots are wiped, so a keyword case can put its old value back
    // ahead of Lookup. Plain numbers and texts are not carried over. Slots are shared between
    // commands: a1 is a height for a move and a shake mode for a shake.
    const VoteCommand kept = *c;
    c->a1 = c->a2 = c->a3 = c->a4 = c->a5 = c->a6 = 0;
    c->speed = 0.0f;
    c->text1.clear();
    c->text2.clear();
    switch (c->code) {
    case VoteCommand::kUpMove:
    case VoteCommand::kDownMove:
        c->a1 = kept.a1;
        Lookup(kHeights, f[3], &c->a1);
        c->speed = StringToFloat(f[4]);
        break;
    // Takes a height but no speed, which stays 0.
    case VoteCommand::kFallMove:
        c->a1 = kept.a1;
        Lookup(kHeights, f[3], &c->a1);
        break;
    case VoteCommand::kCoffinShake:
    case VoteCommand::kFaceShake:
        c->a1 = kept.a1;
        Lookup(kShakeModes, f[3], &c->a1);
        c->a2 = StringToInt(f[4]);
        c->a3 = StringToInt(f[5]);
        break;
    case VoteCommand::kCoffinSwing:
    case VoteCommand::kMsgShake:
        c->a1 = StringToInt(f[3]);
        c->a2 = StringToInt(f[4]);
        c->a3 = StringToInt(f[5]);
        break;
    case VoteCommand::kFace:
    case VoteCommand::kComment:
    case VoteCommand::kComStop:
        c->a1 = StringToInt(f[3]);
        break;
    case VoteCommand::kMessage:
        // Slots do not follow field order here, as the first number goes to a6. The fields 7, LT,
        // S, 10, 20, POP give a6 = 7, a1 = 2, a2 = 1, a3 = 10, a4 = 20 and a5 = 1.
        c->a6 = StringToInt(f[3]);
        c->a1 = kept.a1;
        Lookup(kPositions, f[4], &c->a1);
        c->a2 = kept.a2;
        Lookup(kStyles, f[5], &c->a2);
        c->a3 = StringToInt(f[6]);
        c->a4 = StringToInt(f[7]);
        c->a5 = kept.a5;
        Lookup(kAppearances, f[8], &c->a5);
        c->text1 = f[9];
        c->text2 = f[10];
        break;
    case VoteCommand::kSeShake:
        c->text1 = f[3];
        c->a1 = kept.a1;
        Lookup(kRepeats, f[4], &c->a1);
        c->a2 = StringToInt(f[5]);
        break;
    // se_stop and end land here and leave with all their arguments cleared.
    default:
        break;
    }
}

} // namespace

std::vector<VoteCommand> ReadVoteCommands(const std::string& path) {
    std::vector<VoteCommand> commands;
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return commands;
    }
    // Lives outside the loop on purpose: declared inside, each line would start from the defaults
    // and unknown words would inherit nothing.
    VoteCommand command;
    std::string fields[kFields];
    while (reader.ReadLine(fields, kFields)) {
        command.frame = StringToInt(fields[0]);
        Lookup(kHeroines, fields[1], &command.heroine);
        Lookup(kCommands, fields[2], &command.code);
        ReadArguments(fields, &command);
        commands.push_back(command);
    }
    return commands;
}
