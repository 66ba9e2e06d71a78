// The snapshot of the running game that in-game screens write before a window change and read after it.
#pragma once

class CApp;

// The story scene's part in the snapshot.
class IStorySnapshot {
public:
    // The main talk manager's state and click count into the application's first game data.
    virtual void CopyTalkState() = 0;
    // The talk manager and the story's sub-scene back at the first game data's position.
    virtual void ResumeSavedPosition() = 0;

protected:
    ~IStorySnapshot() = default;
};

// "save00.sav" (only with a current story, its talk state copied and comment emptied) and "save00s.sav" in
// the user data folder's "\save" folder, both with the save date.
void SaveTemporaryData(CApp& app, IStorySnapshot* story);
// Each game data takes its file only when that loaded: the one in memory is kept, and the failure logged,
// otherwise; without a story the running game's file is not read. Both files go, then the story resumes.
void LoadTemporaryData(CApp& app, IStorySnapshot* story);
