// A screen with a start button that answers the pointer, snow drifting down and the theme playing at the
// configured music volume. Pushing the button stops the theme; pushing it again starts it over.
function scene() {
    LoadButtonSprite(1, 4, "cg\\start.bmp", false, 5, 1, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0);
    SetButtonSpritePos(1, 40, 40);
    LoadParticleSprite(2, "cg\\snow.bmp", "", "", "", "", 270, 2, 100);
    SetParticleSpriteBright(2, 200);
    LoadSound(1, "bgm\\theme.wav", 0);
    PlaySound(1, 0, 0.0);
    while (true) {
        if (IsPushDownButtonSprite(1)) {
            if (IsPlaySound(1)) {
                StopSound(1);
            } else {
                PlaySound(1, 0, 0.0);
            }
        }
        Suspend();
    }
}
