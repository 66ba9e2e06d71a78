x <- 1; /* a "#include" in a comment */ // and here
