/* Compile error column: how far the lexer had read, counted from the top of the text until a newline comes
   between two tokens; the newlines of this comment and of the verbatim string below do not restart it. */ local a = @"x
y" + ;
