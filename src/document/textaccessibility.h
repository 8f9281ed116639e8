#pragma once

// The accessible of the script's text control costs nothing while no assistive technology
// listens: it is then a plain widget entry, and QScintilla's own, which counts the characters
// from the start of the text on every caret move and repaint, is only made once one listens.
namespace TextAccessibility {

// Registers the accessible factory and follows assistive technology coming and going; once per
// process, later calls do nothing.
void install();

// Drops the accessibles made so far for text controls, so the next query makes the full one
// (listening) or the plain one (not). Called when assistive technology comes or goes.
void follow(bool listening);

} // namespace TextAccessibility
