// The shared command table and the factory that binds its objects to a talk manager.
#include "engine/gamelibrary/talk/TalkTranslator.h"

#include <utility>

namespace QuonGameSDK4th::GameLibrary {

CTalkTranslatorCreator& CTalkTranslatorCreator::GetInstance() {
    // A function-local static is built once under the compiler's own guard.
    static CTalkTranslatorCreator instance;
    return instance;
}

CTalkTranslatorCreator::CTalkTranslatorCreator() {
    AddTalkCommentCommands(*this);
    AddTalkMessageCommands(*this);
    AddTalkPictureCommands(*this);
    AddTalkSoundCommands(*this);
    AddTalkEffectCommands(*this);
    AddTalkBranchCommands(*this);
}

void CTalkTranslatorCreator::_Add(int id, std::unique_ptr<CTalkTranslatorBase> object) {
    m_Objects[static_cast<size_t>(id)] = std::move(object);
}

CTalkTranslatorBase* CTalkTranslatorCreator::Find(int id) const {
    if (id < 0 || id >= kCommandCount) {
        return nullptr;
    }
    return m_Objects[static_cast<size_t>(id)].get();
}

IScriptTranslator* CTalkTranslatorFactory::Create(int id) {
    const CTalkTranslatorCreator& creator = CTalkTranslatorCreator::GetInstance();
    CTalkTranslatorBase* object =
        creator.Find(id >= 0 && id < CTalkTranslatorCreator::kCommandCount ? id : 0);
    if (object != nullptr) {
        object->SetOwner(GetOwner());
    }
    return object;
}

} // namespace QuonGameSDK4th::GameLibrary
