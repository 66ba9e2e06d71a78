// タイトル画面：背景をフェードインしてから、三つの項目をカーソルで選ぶ。
#include "lib\common.nut"
#include <lib/menu.nut>

/* 項目は上から「はじめから」「つづきから」「終了」。
   上下キーでカーソルを動かし、決定キーで選ぶ。 */
function scene()
{
	LoadSprite(kBackId, "pic\\back.bmp", false);
	SetSpriteLinear(kBackId, false);
	SetSpriteBright(kBackId, 0);
	CreateCounter(kFadeCounter, 0);
	SetCounter(kFadeCounter, 0, 255, 11);	// 十フレームで不透明に
	for (local step = 0; step <= 10; step++) {
		SetSpriteBright(kBackId, GetCounterValue(kFadeCounter, step));
		Out("fade", step);
		Suspend();
	}
	ReleaseCounter(kFadeCounter);

	LoadSprite(kCursorId, "pic\\cursor.bmp", false);
	SetSpriteLinear(kCursorId, false);
	local row = 0;
	while (true) {
		row = MoveCursor(row);
		Out("row", row);
		// 終了を選んだときだけ確認する。項目一覧表
		if (IsPushGameKey("GK_OK", 1) && row == 2 && Ask("ソ\フトを終了しますか？")) {
			break;
		}
		Suspend();
	}
	ReleaseSprite(kCursorId);
	ReleaseSprite(kBackId);
	Out("title", "終了");
}
