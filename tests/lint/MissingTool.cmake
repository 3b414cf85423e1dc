# The lint test of a tool that was not found when the build was configured: one plain line, then a failure.
message(NOTICE "${TEST}: ${TOOL} is not installed; scripts/setup installs it (then configure the build again)")
message(FATAL_ERROR "${TEST} cannot run")
