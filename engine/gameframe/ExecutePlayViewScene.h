// The scene-replay gallery of the script frame: the replay entries by category with thumbnails of the
// unlocked ones.
#pragma once

#include "engine/gameframe/ExecuteGalleryScene.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// Only reads the unlock flags; a pushed cell shows pushed and starts nothing.
class CExecutePlayViewScene : public CExecuteGalleryScene {
protected:
    const char* _LayoutFile() const override { return "cfg\\PlayViewScene.ini"; }
    int _OwnButton() const override { return kGotoPlayView; }
    void _OnCellPushed(int) override {}
    int _EntryCount(int category) const override;
    bool _GetEntry(int category, int n, Entry* entry) const override;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
