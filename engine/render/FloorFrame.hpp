#pragma once

namespace vorlix {

/// The least a frame can be: the screen cleared and one full-screen textured quad. Its time is
/// the floor a frame of the game is measured against, drawn in the same window by turns.
/// Needs a current GL ES 3 context for its whole life.
class FloorFrame {
public:
    FloorFrame();
    ~FloorFrame();
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    /// False when the driver refused the program.
    bool Ready() const { return program != 0; }
    /// One frame into the current framebuffer, `width` x `height` pixels (presenting it is the caller's).
    void Draw(int width, int height);

private:
    unsigned program = 0;
    unsigned vao = 0;
    unsigned texture = 0;
};

} // namespace vorlix
