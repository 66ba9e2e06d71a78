// どの画面からも読み込む共通の定義。
#include "menu.nut"
#include "..\title.nut"	// 循環していても一度だけ展開される

kBackId <- 10;		// 背景はカーソルより奥（番号が大きいほど奥）
kCursorId <- 1;
kFadeCounter <- 0;

// はい・いいえで尋ねる。
function Ask(text)
{
	return MessageBox(text, "確認", 1, 0);
}
