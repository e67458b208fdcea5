#pragma once

// Shows the busy cursor over every window of the game while it lives: for a
// request that holds up the window until the server answers.
//
//   {
//     const BusyCursor busy;
//     reply = loader.download(...);  // blocks
//   }  // the cursor is back, whatever the request gave
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};
