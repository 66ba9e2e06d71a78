// The picture gallery of the script frame: the gallery entries by category with thumbnails of those whose
// pictures were seen, each opening the picture viewer.
#pragma once

#include "engine/gameframe/ExecuteGalleryScene.h"

namespace QuonGameSDK4th::GameFrameWithScript {

// The viewer runs on top of the suspended gallery; on its return the gallery shows the page of the entry
// last viewed with that cell pushed, and keeps the mouse locked for 16 Updates.
class CExecuteCgViewScene : public CExecuteGalleryScene {
public:
    static constexpr int kReturnLockFrames = 15;

    // Resets the viewer hand-off first.
    void Init() override;
    void OnResume() override;

    bool IsReturnLocked() const { return m_ReturnLock; }

protected:
    const char* _LayoutFile() const override { return "cfg\\CgViewScene.ini"; }
    int _OwnButton() const override { return kGotoCgView; }
    void _BeginUpdate() override;
    void _OnCellPushed(int k) override;
    int _EntryCount(int category) const override;
    bool _GetEntry(int category, int n, Entry* entry) const override;

private:
    bool m_ReturnLock = false;
    int m_ReturnLockCount = 0;
};

} // namespace QuonGameSDK4th::GameFrameWithScript
