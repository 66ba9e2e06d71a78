// The test picture maker's entry point: testpicture <folder> writes folder/testpicture.bmp and .alp, the
// second picture folder/testpicture2.bmp and .alp, the button sheet folder/testbutton.bmp and .alp, and the
// spark pictures folder/zanobj/zan006-000.bmp and zan006-001.bmp, and the layer picture folder/testlayer.bmp
// with its miniature folder/obj/small/testlayer.bmp, the animation demo of AnimeDemo.h, and the slash and
// aura demo of EffectDemo.h, the talk sample's pictures of TalkDemo.h, the settings screen's pictures of
// ConfigDemo.h, the yes/no window's of ControlsDemo.h, the room background's and menu bar's of RoomDemo.h,
// the front screens' of FrontDemo.h, the save and load screen's of DataDemo.h, the configuration screen's of
// ConfigSceneDemo.h, and the replay gallery's and music room's of MenuScreensDemo.h.
#include "tools/testpicture/ConfigDemo.h"
#include "tools/testpicture/ConfigSceneDemo.h"
#include "tools/testpicture/ControlsDemo.h"
#include "tools/testpicture/DataDemo.h"
#include "tools/testpicture/EffectDemo.h"
#include "tools/testpicture/FrontDemo.h"
#include "tools/testpicture/MenuScreensDemo.h"
#include "tools/testpicture/RoomDemo.h"
#include "tools/testpicture/TalkDemo.h"
#include "tools/testpicture/TestPicture.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: testpicture <folder>\n";
        return 2;
    }
    if (!Tools::TestPicture::WriteDemoPictures(argv[1]) || !Tools::TestPicture::WriteEffectDemo(argv[1]) ||
        !Tools::TestPicture::WriteTalkDemo(argv[1]) || !Tools::TestPicture::WriteConfigDemo(argv[1]) ||
        !Tools::TestPicture::WriteControlsDemo(argv[1]) || !Tools::TestPicture::WriteRoomDemo(argv[1]) ||
        !Tools::TestPicture::WriteFrontDemo(argv[1]) || !Tools::TestPicture::WriteDataDemo(argv[1]) ||
        !Tools::TestPicture::WriteConfigSceneDemo(argv[1]) ||
        !Tools::TestPicture::WriteMenuScreensDemo(argv[1])) {
        std::cerr << "testpicture: cannot write into " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
