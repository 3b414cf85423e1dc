-- A device token is kept once per account that registered it. Taking a token over from the account that held it
-- let anyone who had seen a token delete another person's registration; now each account's row is its own and
-- only its owner removes it.
DROP TRIGGER notification_opt_in_take_over ON public.notification_opt_in;
DROP FUNCTION private.notification_opt_in_take_over();
ALTER TABLE public.notification_opt_in DROP CONSTRAINT notification_opt_in_pkey;
ALTER TABLE public.notification_opt_in ADD PRIMARY KEY (device_token, user_id);
CREATE INDEX notification_opt_in_user ON public.notification_opt_in (user_id);
