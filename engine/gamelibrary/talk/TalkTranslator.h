// The talk command objects: their base, the process-wide table that owns one object per command number, and
// the factory each talk manager hands its command control.
#pragma once

#include "engine/base/template/Mediator.h"
#include "engine/gamelibrary/talk/ScriptCommand.h"

#include <array>
#include <memory>

namespace QuonGameSDK4th::GameLibrary {

class CTalkManager;

// Execute begins with the common pre-step; Evaluate does the command's work in the light form the click
// walk needs.
class CTalkTranslatorBase : public IScriptTranslator, public Base::Template::mediator<CTalkManager> {};

// One object per command number 0..199, shared by every talk manager; numbers without a class stay null.
class CTalkTranslatorCreator {
public:
    static constexpr int kCommandCount = 200;

    // Built on first use, destroyed at process exit.
    static CTalkTranslatorCreator& GetInstance();
    // Null for a number outside 0..199 or without an object.
    CTalkTranslatorBase* Find(int id) const;

    CTalkTranslatorCreator(const CTalkTranslatorCreator&) = delete;
    CTalkTranslatorCreator& operator=(const CTalkTranslatorCreator&) = delete;

private:
    CTalkTranslatorCreator();
    void _Add(int id, std::unique_ptr<CTalkTranslatorBase> object);
    friend void AddTalkCommentCommands(CTalkTranslatorCreator& creator);
    friend void AddTalkMessageCommands(CTalkTranslatorCreator& creator);
    friend void AddTalkPictureCommands(CTalkTranslatorCreator& creator);
    friend void AddTalkSoundCommands(CTalkTranslatorCreator& creator);
    friend void AddTalkEffectCommands(CTalkTranslatorCreator& creator);
    friend void AddTalkBranchCommands(CTalkTranslatorCreator& creator);

    std::array<std::unique_ptr<CTalkTranslatorBase>, kCommandCount> m_Objects;
};

// The command families; each puts its objects into the table.
void AddTalkCommentCommands(CTalkTranslatorCreator& creator);
void AddTalkMessageCommands(CTalkTranslatorCreator& creator);
void AddTalkPictureCommands(CTalkTranslatorCreator& creator);
void AddTalkSoundCommands(CTalkTranslatorCreator& creator);
void AddTalkEffectCommands(CTalkTranslatorCreator& creator);
void AddTalkBranchCommands(CTalkTranslatorCreator& creator);

// Hands out the shared objects bound to its talk manager. A number outside 0..199 gets the object of 0.
class CTalkTranslatorFactory : public IScriptTranslatorFactory,
                               public Base::Template::mediator<CTalkManager> {
public:
    explicit CTalkTranslatorFactory(CTalkManager* owner = nullptr) : mediator(owner) {}
    IScriptTranslator* Create(int id) override;
    // The objects are shared: nothing to give back.
    void Release(IScriptTranslator*) override {}
};

} // namespace QuonGameSDK4th::GameLibrary
