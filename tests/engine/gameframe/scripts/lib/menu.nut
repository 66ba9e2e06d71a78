// カーソルの移動：上下キーで三つの項目を巡る。
#include "common.nut"

kMenuX <- 16;
kMenuY <- 40;
kRowHeight <- 16;

function MoveCursor(row)
{
	if (IsPushKey("VK_DOWN", 1)) row = (row + 1) % 3;
	if (IsPushKey("VK_UP", 1)) row = (row + 2) % 3;
	SetSpritePos(kCursorId, kMenuX, kMenuY + row * kRowHeight);
	return row;
}
