# The log overlay: every line since start-up, "{0}, {1}, {2}" after "\n\t",
# drawn under its "Clear" button each frame, emptied by it.
> get Log.UI
= "\n\tStart career, , Log"
> text logClearButton
= "Clear"
> frame
> text logText
= "\n\n\n\tStart career, , Log"
> press Log.Clear
= "ok"
> get Log.UI
= ""
> text logText
= "\n\n"
> call GameManager.NotEligibleForJob 3
> get Log.UI
= "\n\tnot eligible for job, , Log"
> frame
> text logText
= "\n\n\n\tnot eligible for job, , Log"
