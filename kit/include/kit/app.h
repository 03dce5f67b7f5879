// The application interface: what the kit calls on a sketch.
//
// A sketch derives from ofBaseApp and overrides the callbacks it needs; every
// default does nothing. The kit calls them all on the main thread, one at a time:
//
//   setup()                       once, before the first update
//   update()                      once per idle pass (and once at start-up)
//   draw()                        once per display pass, projection in window pixels
//   keyPressed/keyReleased(key)   character keys 0..255; special keys 256 | toolkit code,
//                                 but keypad Delete, which arrives as Delete (127)
//   mouse*(x, y[, button])        window pixels, origin top-left, y down; dropped until
//                                 the first frame has been shown
//   windowResized(w, h)           after ofGetWidth()/ofGetHeight() already report it
//   exit()                        from the kit's exit handler, before the app is deleted
//
// The kit owns the app from ofRunApp() on and deletes it at process exit.
#pragma once

#include <string>
#include <vector>

// A message between parts of a program. Nothing in the kit sends one.
struct ofMessage {
    std::string message;
};

// Files dropped on the window, in the toolkit's order, and where they landed.
struct ofDragInfo {
    std::vector<std::string> files;
    float x = 0;
    float y = 0;
};

// Sound input callbacks. The longer overloads forward to the shorter ones.
class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    virtual void audioIn(float* input, int bufferSize, int nChannels, int /*deviceID*/,
                         unsigned long long /*tickCount*/) {
        audioIn(input, bufferSize, nChannels);
    }
    virtual void audioIn(float* input, int bufferSize, int nChannels) {
        audioReceived(input, bufferSize, nChannels);
    }
    virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*nChannels*/) {}
};

// Sound output callbacks, forwarding like the input ones.
class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(float* output, int bufferSize, int nChannels, int /*deviceID*/,
                          unsigned long long /*tickCount*/) {
        audioOut(output, bufferSize, nChannels);
    }
    virtual void audioOut(float* output, int bufferSize, int nChannels) {
        audioRequested(output, bufferSize, nChannels);
    }
    virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*nChannels*/) {}
};

class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}

    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}

    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased() {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}

    virtual void dragEvent(ofDragInfo /*dragInfo*/) {}
    virtual void gotMessage(ofMessage /*msg*/) {}

    // The last mouse position the kit delivered, stored after the handler returned.
    int mouseX = 0;
    int mouseY = 0;
};
