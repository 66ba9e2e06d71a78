// The talk commands that place, move, animate and remove pictures: the screen update, backgrounds, event
// and scene pictures, sprites, animations, auras, scrolling and text pictures. Execute works on the live
// layers; Evaluate writes the outcome into the layers' save records only.
#pragma once

#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <string>

namespace QuonGameSDK4th::GameLibrary {

// The screen update: the transition that brings the placed pictures on screen, with its rule picture.
class CTransUpdateCg : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// A background on layer 100; the four special backgrounds lie on 101 under a variant on 100.
class CTransLoadBg : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// An event picture on layer 102, clearing the background.
class CTransLoadCg : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// The background becomes a colour.
class CTransDeleteBg : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// A scene picture at one of six stage positions.
class CTransLoadSc : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Clears one stage position.
class CTransDeleteSc : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Clears every stage position.
class CTransDeleteScAll : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// Clears every picture but the base, and the background.
class CTransDeleteCgAll : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadSprite : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadSpriteAnime : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransDeleteSprite : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransChangeSpriteInfo : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransBeginChangeSpriteInfoAnime : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransEndChangeSpriteInfoAnime : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadSpriteAura : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadScrollX : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadScrollY : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadSprite2 : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadText : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

class CTransLoadAnime2 : public CTalkTranslatorBase {
public:
    int Execute(const ScriptCommand& command) override;
    int Evaluate(const ScriptCommand& command) override;
};

// The byte at index replaced by c; empty when the name is too short for the index.
std::string ReplaceTalkNameCharacter(const std::string& name, size_t index, char c);
// The variant background of a special one: "bg\" + the stem with character 21 made "1" + ".bmp"; empty
// for a name that is not special or too short.
std::string TalkSpecialBackgroundVariant(const std::string& file);

} // namespace QuonGameSDK4th::GameLibrary
