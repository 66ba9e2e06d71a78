// What the talk waits read of two picture layers: the slash effect of layer 100001 and the movie of layer
// 104. The layers that play them answer through these interfaces.
#pragma once

namespace QuonGameSDK4th::GameLibrary {

class ITalkSlashWaitLayer {
public:
    // False while the layer has no slash effect.
    virtual bool HasSlashEffect() = 0;
    virtual bool IsSlashEnd() = 0;
    virtual ~ITalkSlashWaitLayer() = default;
};

class ITalkMovieWaitLayer {
public:
    // The movie has finished, and its frame texture has come within the last moment of its length.
    virtual bool IsMovieFinished() = 0;
    virtual bool IsMovieNearEnd() = 0;
    virtual ~ITalkMovieWaitLayer() = default;
};

} // namespace QuonGameSDK4th::GameLibrary
