#pragma once

// What the show window sees of the player of one kind of item.
class TItemPlayer {
 public:
  virtual ~TItemPlayer() = default;

  // Makes the component the items of this kind play in. The window asks only the player of
  // its show's first item; the others have none and raise a control error when asked to play.
  virtual void CreateControl() {}
  // Plays the site's current item.
  virtual void Play() = 0;
  // Stops what plays and puts the component out of sight.
  virtual void Stop() = 0;
};
