-- A day row names a real recent day: not before 2000 and at most two days past the server's today (a phone's
-- calendar may be a day ahead of the server's). An unbounded day ('infinity', '-infinity') made the running totals
-- rebuild without end. The bound on today only ever admits more rows as time passes, so a row once accepted always
-- passes the check again (a restore re-checks it).
DELETE FROM public.user_daily_stats WHERE date < DATE '2000-01-01' OR date > current_date + 2;
ALTER TABLE public.user_daily_stats
    ADD CONSTRAINT user_daily_stats_sane_day CHECK (date >= DATE '2000-01-01' AND date <= current_date + 2);
